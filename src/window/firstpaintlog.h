// For the start-up benchmark: the moment a window's first frame is on the screen.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// With LUMINADO_FIRST_PAINT_LOG set, writes the CLOCK_MONOTONIC time in nanoseconds to that file
// once the watched widget's first frame has been painted and flushed. Header-only, so that the
// benchmark's one-label window measures itself exactly as the program does.
class FirstPaintLog : public QObject {
public:
    // Watches widget when the variable is set; does nothing otherwise.
    explicit FirstPaintLog(QObject *widget) : m_path(std::getenv("LUMINADO_FIRST_PAINT_LOG"))
    {
        if (m_path)
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The frame is flushed when this paint pass ends; the next turn of the loop is after.
            QTimer::singleShot(0, this, [this] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                if (FILE *f = std::fopen(m_path, "w")) {
                    std::fprintf(f, "%lld\n", (long long)t.tv_sec * 1'000'000'000LL + t.tv_nsec);
                    std::fclose(f);
                }
            });
        }
        return false;
    }

private:
    const char *m_path;
};
