// The board watched from a thread of its own through the DAMAGE extension.
#include "boardwatch.h"

#include "framecheck.h"
#include "platform/steadyclock.h"
#include "spawn.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string_view>
#include <xcb/damage.h>
#include <xcb/xcb.h>

// The join waits for run() to see the flag, which an idle loop does within its 50 ms poll; a watch
// never started has no thread to join.
BoardWatch::~BoardWatch()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool BoardWatch::start(const std::string &display, uint32_t window, const QRect &box)
{
    // Captured by value: the thread goes on using these after start() has returned and its
    // references may be gone.
    m_thread = std::thread([this, display, window, box] { run(display, window, box); });
    // Zero means run() has not yet decided; it sets 1 only after sending the request for the
    // watch.
    while (m_started == 0)
        sleepMs(1);
    return m_started > 0;
}

void BoardWatch::run(const std::string &display, uint32_t window, QRect box)
{
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    const xcb_query_extension_reply_t *damage =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(c);
        m_started = -1;
        return;
    }
    // The server assigns an extension's event numbers at run time, so the code is an offset from
    // its first.
    const uint8_t damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t d = xcb_generate_id(c);
    // Every drawing reported as it is done: none is folded into one before it.
    xcb_damage_create(c, d, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // xcb buffers requests; unsent, the watch would never give the loop below an event.
    xcb_flush(c);
    m_started = 1;

    size_t last = 0;
    bool seen = false;
    const QRect whole(QPoint(0, 0), box.size());
    while (!m_stop) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        // Taken before the image is fetched, so that the round trip does not count in the time.
        const int64_t at = monotonicNs();
        bool touched = false;
        // The top bit only marks an event sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == damageEvent) {
            const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            touched = QRect(e->area.x, e->area.y, e->area.width, e->area.height).intersects(box);
        }
        free(event);
        if (!touched)
            continue;
        // The events that came with this one are the same drawing: the box is read once for
        // them all.
        while (xcb_generic_event_t *more = xcb_poll_for_event(c))
            free(more);
        // Asked for after the queue is drained: a later drawing raises its own event and gets
        // another reading.
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(box.x()), int16_t(box.y()),
                          uint16_t(box.width()), uint16_t(box.height()), ~0u),
            nullptr);
        // A failed read gives null; a 100 by 40 box must give 16000 bytes.
        if (reply && xcb_get_image_data_length(reply) == box.width() * box.height() * 4) {
            const auto *data = reinterpret_cast<const char *>(xcb_get_image_data(reply));
            const size_t hash = std::hash<std::string_view>{}(
                std::string_view(data, size_t(xcb_get_image_data_length(reply))));
            // Without seen, a first hash of 0 would pass for no change.
            if (!seen || hash != last) {
                // 24-bit depth in 32-bit pixels, blue first: Qt's RGB32 on a little-endian
                // machine.
                const QImage shot(xcb_get_image_data(reply), box.width(), box.height(),
                                  box.width() * 4, QImage::Format_RGB32);
                std::printf("changed %lld %lld %zx\n", (long long)at, inkIn(shot, whole), hash);
                std::fflush(stdout);
                last = hash;
                seen = true;
            }
        }
        // The QImage above borrowed this memory without copying, so it is freed only now.
        free(reply);
    }
    xcb_damage_destroy(c, d);
    xcb_disconnect(c);
}
