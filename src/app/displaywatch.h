// What the program says when the display it is to open its window on cannot be reached.
#pragma once

#include <QtMessageHandler>

// While it watches, Qt's messages are held back; should the application then fail to connect to
// its display (X11 or Wayland), Qt would abort after a screenful of advice on reinstalling: the
// program says instead in one line what it could not reach, and ends with status 1. Once the
// application is connected, the messages held back go out as they came.
class DisplayWatch {
public:
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch &) = delete;
    DisplayWatch &operator=(const DisplayWatch &) = delete;

    // The application has connected: the watch ends.
    void connected();

private:
    QtMessageHandler m_before = nullptr;
    bool m_watching = true;
};
