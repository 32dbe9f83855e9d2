// The window's buffer, made as the window is built.
#include "bufferwarmup.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

bool BufferWarmUp::possible()
{
    return QGuiApplication::platformName() == u"xcb";
}

BufferWarmUp::BufferWarmUp(QBackingStore *store, const QSize &size)
{
    if (!store || !possible())
        return;
    // The first paint finds the buffer at the window's size and keeps it.
    store->resize(size);
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return;
    // Taking the pages writes nothing into them: the paint that follows may overtake it.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto start = first & ~(page - 1);
    const auto length = std::size_t(first + std::uintptr_t(image->sizeInBytes()) - start);
    m_thread = std::jthread(
        [start, length] { madvise(reinterpret_cast<void *>(start), length, MADV_POPULATE_WRITE); });
}
