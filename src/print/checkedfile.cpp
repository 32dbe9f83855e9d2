// The sheet's bytes on their way to the disk, each write's result looked at.
#include "checkedfile.h"

#include <cerrno>

#include <unistd.h>

namespace {

// Enough to keep the system calls few for a sheet of some hundred kilobytes.
constexpr qsizetype Chunk = 64 * 1024;

} // namespace

CheckedFile::CheckedFile(int fd) : m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

CheckedFile::~CheckedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 CheckedFile::readData(char *, qint64)
{
    return -1;
}

qint64 CheckedFile::writeData(const char *data, qint64 size)
{
    if (m_errno != 0 || m_fd < 0)
        return -1;
    m_pending.append(data, size);
    if (m_pending.size() >= Chunk && !flushPending())
        return -1;
    return size;
}

bool CheckedFile::flushPending()
{
    const char *at = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            return false;
        }
        // A short write is followed by another, which names the reason (ENOSPC, EFBIG, ...).
        at += written;
        left -= written;
    }
    m_pending.clear();
    return true;
}

int CheckedFile::sync()
{
    if (m_fd < 0)
        return m_errno != 0 ? m_errno : EBADF;
    if (m_errno == 0)
        flushPending();
    // Some file systems (NFS, and any that allocates late) tell of a full disk only here.
    if (m_errno == 0 && ::fsync(m_fd) != 0)
        m_errno = errno;
    return m_errno;
}

int CheckedFile::closeDescriptor()
{
    if (m_fd < 0)
        return m_errno != 0 ? m_errno : EBADF;
    // NFS may tell of a failed write only here. The descriptor is gone after close() whatever
    // it returns, so it is never closed again.
    if (::close(m_fd) != 0 && m_errno == 0 && errno != EINTR)
        m_errno = errno;
    m_fd = -1;
    QIODevice::close();
    return m_errno;
}
