// A file descriptor as a device on which every write is checked, up to the last one on the disk.
#pragma once

#include <QByteArray>
#include <QIODevice>

// Writes to an open file descriptor through a buffer of its own, and keeps the first error: a
// painter's engine does not look at what its writes return, so the device remembers for it. A
// write after an error is refused, so a file with a hole in it is never taken for whole.
class CheckedFile : public QIODevice {
public:
    // Takes the descriptor; it is closed by closeDescriptor() or with the device.
    explicit CheckedFile(int fd);
    ~CheckedFile() override;

    int descriptor() const { return m_fd; }
    // Writes what is left and waits for it to reach the disk: the errno of the first failure of
    // any write or of the sync, or 0.
    int sync();
    // Closes the descriptor: the errno of the first failure so far or of the close, or 0.
    int closeDescriptor();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushPending();

    int m_fd = -1;
    int m_errno = 0;
    QByteArray m_pending;
};
