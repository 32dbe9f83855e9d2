// Work that waits until the window's first frame is on the screen.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Calls done once, when the watched widget's first frame has been painted and flushed: the
// frame is flushed as its paint pass ends, so done runs at the next turn of the event loop.
class FirstFrame : public QObject {
public:
    FirstFrame(QObject *widget, std::function<void()> done) : m_done(std::move(done))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { m_done(); });
        }
        return false;
    }

private:
    std::function<void()> m_done;
};
