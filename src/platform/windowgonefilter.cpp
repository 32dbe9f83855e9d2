// The window destroyed by another client.
#include "windowgonefilter.h"

#include <QCoreApplication>

#include <xcb/xproto.h>

#include <utility>

WindowGoneFilter::WindowGoneFilter(const QWidget *window, std::function<void()> gone)
    : m_window(window), m_gone(std::move(gone))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneFilter::~WindowGoneFilter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowGoneFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_gone)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    // Reported on the window itself: a parent that watches its children hears of them too.
    if (!m_window->testAttribute(Qt::WA_WState_Created) || destroyed->window != m_window->winId() ||
        destroyed->event != destroyed->window)
        return false;
    // Called once: the program is on its way out.
    std::exchange(m_gone, nullptr)();
    return false;
}
