// Work that waits until the window's first frame is on the screen.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

// Calls done once, when the watched widget's first frame has been painted and flushed: the
// frame is flushed as its paint pass ends, so done runs at the next turn of the event loop.
// Header-only, so that the benchmark's one-label window is measured exactly as the program is.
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

// For the start-up benchmark: with LUMINADO_FIRST_PAINT_LOG set, writes the CLOCK_MONOTONIC time
// in nanoseconds to the file it names.
inline void LogFirstFrame()
{
    const char *path = std::getenv("LUMINADO_FIRST_PAINT_LOG");
    if (!path)
        return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (FILE *f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", (long long)t.tv_sec * 1'000'000'000LL + t.tv_nsec);
        std::fclose(f);
    }
}
