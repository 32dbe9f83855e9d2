// Disks that fail a sheet's writes for the worksheet's tests: a nearly full tmpfs, a limit on the
// size of a file, and a FAT image without unnamed files.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

// A tmpfs of its own with only so much room left, in a mount namespace of this thread's own, so
// that nothing of it is seen outside the test or outlives it. It needs the right to mount (root);
// why() says what stood in the way.
class SmallDisk {
public:
    // Room for `size` KiB in all.
    explicit SmallDisk(int sizeKiB)
    {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_why = QStringLiteral("no mount namespace of its own: ") +
                    QString::fromLocal8Bit(strerror(errno));
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            m_why =
                QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    // Fills it with a file of its own until only `free` KiB are left.
    bool fillUpTo(int freeKiB)
    {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray page(4096, 'x');
        while (available() > qint64(freeKiB) * 1024) {
            if (filler.write(page) != page.size() || !filler.flush())
                return false;
        }
        return available() == qint64(freeKiB) * 1024;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString dir() const { return m_dir.path(); }
    qint64 available() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &s) != 0)
            return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// A limit on the size of any file this process writes, for as long as it lives: past it the
// kernel fails the write (EFBIG), as a full disk fails it. It needs no right at all. The signal
// that the kernel sends with it is ignored meanwhile, so that no other file the test writes ends
// it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        struct rlimit limit = m_before;
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signalBefore);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_before {};
    void (*m_signalBefore)(int) = SIG_DFL;
};

// A FAT image mounted through FUSE, as a USB stick is: a file system on which a file cannot be
// made without a name. It needs mkfs.vfat, fusefat and the right to mount.
class FatImage {
public:
    FatImage()
    {
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.vfat"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        if (mkfs.isEmpty() || fusefat.isEmpty()) {
            m_why = QStringLiteral("mkfs.vfat (dosfstools) or fusefat is missing");
            return;
        }
        const QString image = m_dir.filePath(QStringLiteral("stick.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(4 * 1024 * 1024)) {
            m_why = QStringLiteral("cannot make the image");
            return;
        }
        file.close();
        QProcess format;
        format.start(mkfs, {QStringLiteral("-n"), QStringLiteral("STICK"), image});
        if (!format.waitForFinished(30000) || format.exitCode() != 0) {
            m_why = QStringLiteral("mkfs.vfat failed");
            return;
        }
        m_mount = m_dir.filePath(QStringLiteral("stick"));
        QDir().mkdir(m_mount);
        QProcess mount;
        mount.start(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_mount});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0) {
            m_why = QStringLiteral("fusefat cannot mount: ") +
                    QString::fromLocal8Bit(mount.readAllStandardError());
            return;
        }
        m_mounted = true;
    }
    ~FatImage()
    {
        if (!m_mounted)
            return;
        // fuse's fusermount, or fuse3's.
        QString unmount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        if (unmount.isEmpty())
            unmount = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
        QProcess::execute(unmount, {QStringLiteral("-u"), m_mount});
    }
    FatImage(const FatImage &) = delete;
    FatImage &operator=(const FatImage &) = delete;

    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    QString dir() const { return m_mount; }

private:
    QTemporaryDir m_dir;
    QString m_mount;
    bool m_mounted = false;
    QString m_why;
};
