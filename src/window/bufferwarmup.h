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
    BufferWarmUp(QBackingStore *store, const QSize &size);

private:
    std::jthread m_thread; // joined as the window goes
};
