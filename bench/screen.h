// The benchmark's own client of an X display.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <xcb/xcb.h>

// It parks the pointer, sees each launch's window appear and reads back its first frame, and
// tells when a window manager has taken the display.
class Screen {
public:
    // Connects, checks for the DAMAGE extension and parks the pointer in the far corner.
    bool open(const std::string &display);

    // Waits for the next program's window to be mapped and painted whole; the time the frame
    // reached the server (by this process's monotonic clock) and its pixels, or a null image.
    QImage firstFrame(int64_t &at, int timeoutMs);

    // Whether a window manager names itself on the root window within timeoutMs, as a desktop's
    // does once it manages windows.
    bool managed(int timeoutMs);

private:
    QImage image(xcb_window_t window, uint16_t width, uint16_t height);

    struct Disconnect {
        void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> m_c;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
};
