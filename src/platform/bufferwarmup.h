// The window's buffer, made as the window is built, its memory taken on a thread meanwhile.
#pragma once

#include <thread>

class QBackingStore;
class QSize;

// The first paint of the window would otherwise take the memory of its buffer, some megabytes
// that the display server shares with it, a page at a time as it fills the background. Made
// before the window's controls are built, this makes the buffer at the window's size and has its
// pages taken on a thread of its own while they are.
class BufferWarmUp {
public:
    // Whether the platform's buffer is there before the first paint: X11's is, made as the
    // backing store is sized; Wayland's and the offscreen one are made as the paint begins.
    static bool possible();

    // Does nothing where it is not possible.
    BufferWarmUp(QBackingStore *store, const QSize &size);

private:
    std::jthread m_thread; // joined as the window goes
};
