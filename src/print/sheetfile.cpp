// Where a sheet goes and how it gets there: its place found as open() would find it, a file of its
// own beside it, every write checked, and a rename onto the place once the file is whole.
#include "sheetfile.h"

#include "checkedfile.h"
#include "worksheet.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStringBuilder>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The reason for an errno, in Japanese and in English.
std::pair<QString, QString> reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
        return {u"空き容量が足りません"_s, u"no space left on the device"_s};
    case EDQUOT:
        return {u"使える容量の上限を超えました"_s, u"disk quota exceeded"_s};
    case EFBIG:
        return {u"ファイルが大きすぎます"_s, u"file too large"_s};
    case EACCES:
    case EPERM:
        return {u"書き込む許可がありません"_s, u"permission denied"_s};
    case EROFS:
        return {u"読み取り専用の場所です"_s, u"read-only file system"_s};
    case EIO:
        return {u"読み書きのエラーです"_s, u"input/output error"_s};
    case ENAMETOOLONG:
        return {u"名前が長すぎます"_s, u"file name too long"_s};
    case ELOOP:
        return {u"シンボリックリンクが多すぎます"_s, u"too many levels of symbolic links"_s};
    case ENOTDIR:
        return {u"途中にフォルダーでないものがあります"_s, u"not a directory"_s};
    case ENOENT:
        return {u"フォルダーがありません"_s, u"no such directory"_s};
    default: {
        const QString text = QString::fromLocal8Bit(std::strerror(error));
        return {text, text};
    }
    }
}

// The signals that end the program while it writes: the named file beside the place is removed
// first. The handler may use only what is safe in a signal handler, so the name is kept in a
// static buffer, with the folder's descriptor, set and cleared while these are blocked in the
// writing thread.
constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int InterruptCount = int(std::size(Interrupts));
volatile sig_atomic_t g_tempDir = -1;
char g_tempName[NAME_MAX + 1];
struct sigaction g_before[InterruptCount];
bool g_taken[InterruptCount];

extern "C" void removeTemp(int sig)
{
    const int savedErrno = errno;
    if (g_tempDir >= 0 && g_tempName[0] != '\0') {
        ::unlinkat(g_tempDir, g_tempName, 0);
        g_tempName[0] = '\0';
    }
    // What the signal did before, done now: by default the program ends by it, as a shell
    // expects.
    for (int i = 0; i < InterruptCount; ++i) {
        if (Interrupts[i] == sig && g_taken[i]) {
            ::sigaction(sig, &g_before[i], nullptr);
            g_taken[i] = false;
        }
    }
    ::raise(sig);
    errno = savedErrno;
}

void takeInterrupts()
{
    for (int i = 0; i < InterruptCount; ++i) {
        struct sigaction before {};
        ::sigaction(Interrupts[i], nullptr, &before);
        // An interrupt that is ignored (nohup) ends nothing.
        if (before.sa_handler == SIG_IGN || g_taken[i])
            continue;
        struct sigaction ours {};
        ours.sa_handler = removeTemp;
        sigemptyset(&ours.sa_mask);
        for (const int other : Interrupts)
            sigaddset(&ours.sa_mask, other);
        g_before[i] = before;
        g_taken[i] = ::sigaction(Interrupts[i], &ours, nullptr) == 0;
    }
}

void giveBackInterrupts()
{
    for (int i = 0; i < InterruptCount; ++i) {
        if (g_taken[i]) {
            ::sigaction(Interrupts[i], &g_before[i], nullptr);
            g_taken[i] = false;
        }
    }
}

// The interrupts held back in this thread while the named file and the buffer change together.
class HeldInterrupts {
public:
    HeldInterrupts()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int sig : Interrupts)
            sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &m_before);
    }
    ~HeldInterrupts() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    HeldInterrupts(const HeldInterrupts &) = delete;
    HeldInterrupts &operator=(const HeldInterrupts &) = delete;

private:
    sigset_t m_before;
};

void remember(int dirFd, const QByteArray &name)
{
    if (name.size() > NAME_MAX)
        return;
    std::memcpy(g_tempName, name.constData(), size_t(name.size()) + 1);
    g_tempDir = dirFd;
}

void forget()
{
    g_tempName[0] = '\0';
    g_tempDir = -1;
}

// A file larger than the process may write ends it by SIGXFSZ unless that is ignored; ignored, the
// write fails with EFBIG and is answered like any other.
class QuietFileSizeLimit {
public:
    QuietFileSizeLimit()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_before);
    }
    ~QuietFileSizeLimit() { ::sigaction(SIGXFSZ, &m_before, nullptr); }
    QuietFileSizeLimit(const QuietFileSizeLimit &) = delete;
    QuietFileSizeLimit &operator=(const QuietFileSizeLimit &) = delete;

private:
    struct sigaction m_before {};
};

QByteArray joined(const QByteArray &dir, const QByteArray &name)
{
    if (dir.endsWith('/'))
        return dir + name;
    return dir + '/' + name;
}

QByteArray parentOf(const QByteArray &dir)
{
    const qsizetype slash = dir.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : dir.left(slash);
}

// The place of a path once its links are followed.
struct Place {
    enum What { Found, Folder, NoFolder, ForeignLink, Error } what = Error;
    QByteArray dir;
    QByteArray name;
    bool exists = false;
    struct stat existing {};
    QByteArray link; // the link not followed
    int error = 0;
};

// Follows each link of the path, as the kernel does when it opens it, up to the last name. In a
// folder that everyone may write in and that has its sticky bit (/tmp), a link is followed only
// when its owner is ours or the folder's: anyone could have left one there that points at a file
// of ours.
Place placeOf(const QByteArray &path)
{
    Place place;
    QByteArray resolved = "/";
    if (!path.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            place.error = errno;
            return place;
        }
        resolved = cwd;
    }
    QList<QByteArray> pending = path.split('/');
    int links = 0;
    const auto onlyDots = [&] {
        for (const QByteArray &c : pending)
            if (!c.isEmpty() && c != ".")
                return false;
        return true;
    };
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            resolved = parentOf(resolved);
            continue;
        }
        const QByteArray next = joined(resolved, name);
        const bool last = onlyDots();
        // A slash after the last name asks for a folder.
        const bool slashAfter = last && !pending.isEmpty();
        struct stat st {};
        if (::lstat(next.constData(), &st) != 0) {
            if (errno == ENOENT && last && !slashAfter) {
                place.what = Place::Found;
                place.dir = resolved;
                place.name = name;
                return place;
            }
            place.what = errno == ENOENT || errno == ENOTDIR ? Place::NoFolder : Place::Error;
            place.error = errno;
            return place;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) {
                place.error = ELOOP;
                return place;
            }
            struct stat folder {};
            if (::stat(resolved.constData(), &folder) != 0) {
                place.error = errno;
                return place;
            }
            if ((folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) &&
                st.st_uid != folder.st_uid && st.st_uid != ::geteuid()) {
                place.what = Place::ForeignLink;
                place.link = next;
                return place;
            }
            char target[PATH_MAX];
            const ssize_t length = ::readlink(next.constData(), target, sizeof target);
            if (length < 0 || length == ssize_t(sizeof target)) {
                place.error = length < 0 ? errno : ENAMETOOLONG;
                return place;
            }
            const QByteArray to(target, length);
            if (to.startsWith('/'))
                resolved = "/";
            pending = to.split('/') + pending;
            continue;
        }
        if (last) {
            if (S_ISDIR(st.st_mode)) {
                place.what = Place::Folder;
                return place;
            }
            if (slashAfter) {
                place.error = ENOTDIR;
                return place;
            }
            place.what = Place::Found;
            place.dir = resolved;
            place.name = name;
            place.exists = true;
            place.existing = st;
            return place;
        }
        if (!S_ISDIR(st.st_mode)) {
            place.what = Place::NoFolder;
            place.error = ENOTDIR;
            return place;
        }
        resolved = next;
    }
    // The path ends in "..", "." or the root: a folder.
    place.what = Place::Folder;
    return place;
}

QByteArray randomName()
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".luminado-";
    for (int i = 0; i < 6; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return name;
}

} // namespace

bool survivesEncoding(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString shownName(const QByteArray &name)
{
    QString shown;
    qsizetype i = 0;
    while (i < name.size()) {
        qsizetype taken = 0;
        // The shortest run of bytes from here that the encoding reads and gives back, a character.
        for (qsizetype n = 1; n <= 4 && i + n <= name.size(); ++n) {
            if (survivesEncoding(name.mid(i, n))) {
                taken = n;
                break;
            }
        }
        if (taken == 0) {
            shown += u"\\x"_s % QString::number(uchar(name[i]), 16).rightJustified(2, u'0');
            ++i;
        } else {
            shown += QFile::decodeName(name.mid(i, taken));
            i += taken;
        }
    }
    return shown;
}

SheetFile::SheetFile(const QString &path) : m_path(path) {}

SheetFile::~SheetFile()
{
    discard();
}

std::optional<SaveFailure> SheetFile::open()
{
    const Place place = placeOf(QFile::encodeName(m_path));
    switch (place.what) {
    case Place::Folder:
        return SaveFailure{u"フォルダーです。ファイル名を付けてください: "_s % m_path,
                           u"is a directory, not a file: "_s % m_path};
    case Place::NoFolder: {
        const QString folder = QFileInfo(m_path).absolutePath();
        return SaveFailure{u"フォルダーがありません: "_s % folder,
                           u"no such directory: "_s % folder};
    }
    case Place::ForeignLink: {
        const QString link = QFile::decodeName(place.link);
        return SaveFailure{
            u"誰でも書き込めるフォルダーの中の、ほかのユーザーのシンボリックリンクはたどりません: "_s %
                link,
            u"a link that another user owns in a folder that everyone may write in is not "
            u"followed: "_s %
                link};
    }
    case Place::Error:
        return cannotWrite(place.error);
    case Place::Found:
        break;
    }
    // A device or a pipe is not replaced by a file.
    if (place.exists && !S_ISREG(place.existing.st_mode))
        return SaveFailure{u"普通のファイルではありません（標準出力には -o - を使います）: "_s %
                               m_path,
                           u"not a regular file (use -o - for standard output): "_s % m_path};
    // A file the user may not write is not replaced, though the folder would let it be.
    if (place.exists &&
        ::faccessat(AT_FDCWD, joined(place.dir, place.name).constData(), W_OK, AT_EACCESS) != 0)
        return cannotWrite(errno);
    m_dir = place.dir;
    m_name = place.name;
    m_dirFd = ::open(m_dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        m_dirFd = ::open(m_dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        return cannotWrite(errno);

    takeInterrupts();
    // Unnamed until it is whole, where the file system can: then nothing of it outlives the
    // program, however it ends. Elsewhere (FAT, NFS) it has a name, which an interrupt removes.
    int fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = fd >= 0;
    if (fd < 0) {
        const HeldInterrupts held;
        for (int tries = 0; tries < 100; ++tries) {
            const QByteArray name = randomName();
            fd = ::openat(m_dirFd, name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_temp = name;
                remember(m_dirFd, name);
                break;
            }
            if (errno != EEXIST)
                break;
        }
    }
    if (fd < 0) {
        const int error = errno;
        discard();
        return cannotWrite(error);
    }
    // The sheet takes the place of the file there with its owner and its mode, as a file written
    // over in place would keep them; a new one gets the mode the umask leaves.
    if (place.exists) {
        struct stat made {};
        if (::fstat(fd, &made) == 0 &&
            (made.st_uid != place.existing.st_uid || made.st_gid != place.existing.st_gid)) {
            // Only root or a member of the group may; otherwise the sheet is the writer's, as
            // any file made anew.
            [[maybe_unused]] const int chowned =
                ::fchown(fd, place.existing.st_uid, place.existing.st_gid);
        }
        // FAT keeps no mode: there the one it shows stays.
        [[maybe_unused]] const int chmodded = ::fchmod(fd, place.existing.st_mode & 07777);
    }
    m_file = std::make_unique<CheckedFile>(fd);
    return std::nullopt;
}

std::optional<SaveFailure> SheetFile::write(const Worksheet &sheet)
{
    if (!m_file)
        return cannotWrite(EBADF);
    const QuietFileSizeLimit quiet;
    if (!sheet.writePdf(*m_file)) {
        discard();
        return SaveFailure{u"PDF を作れませんでした: "_s % m_path,
                           u"could not make the PDF: "_s % m_path};
    }
    if (const int error = m_file->sync()) {
        discard();
        return cannotWrite(error);
    }
    if (m_unnamed) {
        // Named only for the moment of the rename.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file->descriptor());
        const HeldInterrupts held;
        for (int tries = 0; tries < 100 && m_temp.isEmpty(); ++tries) {
            const QByteArray name = randomName();
            if (::linkat(AT_FDCWD, self.constData(), m_dirFd, name.constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                m_temp = name;
                remember(m_dirFd, name);
            } else if (errno != EEXIST) {
                const int error = errno;
                discard();
                return cannotWrite(error);
            }
        }
        if (m_temp.isEmpty()) {
            discard();
            return cannotWrite(EEXIST);
        }
    }
    if (const int error = m_file->closeDescriptor()) {
        discard();
        return cannotWrite(error);
    }
    {
        const HeldInterrupts held;
        if (::renameat(m_dirFd, m_temp.constData(), m_dirFd, m_name.constData()) != 0) {
            const int error = errno;
            discard();
            return cannotWrite(error);
        }
        forget();
        m_temp.clear();
    }
    // The new name on the disk too; a file system that cannot sync a folder has done its best.
    ::fsync(m_dirFd);
    discard();
    return std::nullopt;
}

SaveFailure SheetFile::cannotWrite(int error) const
{
    const auto [ja, en] = reasonOf(error);
    return {u"書き込めません: "_s % m_path % u"（"_s % ja % u"）"_s,
            u"cannot write "_s % m_path % u" ("_s % en % u")"_s};
}

void SheetFile::discard()
{
    m_file.reset();
    if (!m_temp.isEmpty()) {
        const HeldInterrupts held;
        ::unlinkat(m_dirFd, m_temp.constData(), 0);
        forget();
        m_temp.clear();
    }
    if (m_dirFd >= 0) {
        giveBackInterrupts();
        ::close(m_dirFd);
        m_dirFd = -1;
    }
}
