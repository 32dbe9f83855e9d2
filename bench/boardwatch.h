// A watch on one box of a window, from outside the program's own thread: each change of its
// pixels as the display shows it.
#pragma once

#include <QRect>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// Its own connection to the display and its own thread, so that it goes on seeing the window
// while the window's thread waits: a DAMAGE watch on the window, and the box read back after
// every drawing that touches it. Each change is printed as "changed NS INK HASH" on stdout: the
// monotonic time the drawing reached the display, the pixels in the board's text colours, and a
// hash of the box's pixels.
class BoardWatch {
public:
    BoardWatch() = default;
    BoardWatch(const BoardWatch &) = delete;
    BoardWatch &operator=(const BoardWatch &) = delete;
    ~BoardWatch();

    // Starts watching box (window pixels) of window on display; false when the display or its
    // DAMAGE extension cannot be had.
    bool start(const std::string &display, uint32_t window, const QRect &box);

private:
    void run(const std::string &display, uint32_t window, QRect box);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_started{0}; // 1 watching, -1 failed
};
