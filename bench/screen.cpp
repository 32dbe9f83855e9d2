// First frames seen through the DAMAGE extension and read back with GetImage.
#include "screen.h"

#include "platform/steadyclock.h"
#include "spawn.h"

#include <cstdlib>
#include <map>
#include <poll.h>
#include <xcb/damage.h>

bool Screen::open(const std::string &display)
{
    m_c.reset(xcb_connect(display.c_str(), nullptr));
    if (xcb_connection_has_error(m_c.get()))
        return false;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c.get(), &xcb_damage_id);
    if (!damage || !damage->present)
        return false;
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(m_c.get(), xcb_damage_query_version(m_c.get(), 1, 1),
                                        nullptr));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c.get())).data;
    m_root = screen->root;
    // Far from where any window opens, and in a full screen's margin: a pointer over a button
    // would repaint it.
    xcb_warp_pointer(m_c.get(), XCB_NONE, m_root, 0, 0, 0, 0, int16_t(screen->width_in_pixels - 1),
                     int16_t(screen->height_in_pixels - 1));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c.get(), m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_c.get());
    return true;
}

QImage Screen::firstFrame(int64_t &at, int timeoutMs)
{
    std::map<xcb_window_t, xcb_damage_damage_t> watched;
    xcb_window_t mapped = XCB_NONE;
    QImage frame;
    const int64_t deadline = monotonicNs() + int64_t(timeoutMs) * 1'000'000;
    while (frame.isNull() && monotonicNs() < deadline) {
        xcb_generic_event_t *event = xcb_poll_for_event(m_c.get());
        if (!event) {
            pollfd p{xcb_get_file_descriptor(m_c.get()), POLLIN, 0};
            poll(&p, 1, 100);
            continue;
        }
        const int64_t now = monotonicNs();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation: a window painted before we saw it mapped is not
            // missed.
            const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
            const xcb_damage_damage_t d = xcb_generate_id(m_c.get());
            xcb_damage_create(m_c.get(), d, e->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
            watched[e->window] = d;
            xcb_flush(m_c.get());
        } else if (type == XCB_MAP_NOTIFY) {
            mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
        } else if (type == m_damageEvent) {
            const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            // The first frame is the one that covers the whole window.
            if (e->drawable == mapped && e->area.x == 0 && e->area.y == 0 &&
                e->area.width == e->geometry.width && e->area.height == e->geometry.height) {
                at = now;
                frame = image(mapped, e->geometry.width, e->geometry.height);
            }
        }
        free(event);
    }
    for (const auto &[window, d] : watched)
        xcb_damage_destroy(m_c.get(), d);
    xcb_flush(m_c.get());
    // What the ended launch's windows leave behind in the queue is not the next one's.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_c.get()))
        free(event);
    return frame;
}

bool Screen::managed(int timeoutMs)
{
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        m_c.get(), xcb_intern_atom(m_c.get(), 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t check = atom->atom;
    free(atom);
    bool found = false;
    const int64_t deadline = monotonicNs() + int64_t(timeoutMs) * 1'000'000;
    while (!found && monotonicNs() < deadline) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_c.get(), xcb_get_property(m_c.get(), 0, m_root, check, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        found = reply && xcb_get_property_value_length(reply) == 4;
        free(reply);
        if (!found)
            sleepMs(50);
    }
    // The window manager's own windows are no launch's.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_c.get()))
        free(event);
    return found;
}

QImage Screen::image(xcb_window_t window, uint16_t width, uint16_t height)
{
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        m_c.get(),
        xcb_get_image(m_c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
        nullptr);
    QImage out;
    if (reply && xcb_get_image_data_length(reply) == int(width) * height * 4) {
        // 24-bit depth in 32-bit pixels, blue first: Qt's RGB32 on a little-endian machine.
        out = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32)
                  .copy();
    }
    free(reply);
    return out;
}
