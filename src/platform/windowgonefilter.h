// Notices when another client destroys the window on an X server.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <functional>

// Qt handles the frame's close request, but a window that another client destroys outright
// (XDestroyWindow) only leaves a DestroyNotify behind: gone is called then, once. It does
// nothing on other platforms.
class WindowGoneFilter : public QAbstractNativeEventFilter {
public:
    WindowGoneFilter(const QWidget *window, std::function<void()> gone);
    ~WindowGoneFilter() override;
    WindowGoneFilter(const WindowGoneFilter &) = delete;
    WindowGoneFilter &operator=(const WindowGoneFilter &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    const QWidget *m_window;
    std::function<void()> m_gone;
};
