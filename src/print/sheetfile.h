// A worksheet's file: written beside its place and put there only once it is whole on the disk.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CheckedFile;
class Worksheet;

// Why a sheet was not saved, in both of the program's languages, naming the file.
struct SaveFailure {
    QString ja;
    QString en;
};

// Whether a name given as bytes comes back as the same bytes through the locale's encoding: a
// name that does not would be written under another name.
bool survivesEncoding(const QByteArray &name);
// The name as it can be shown, its bytes that the encoding cannot read written as \xNN.
QString shownName(const QByteArray &name);

// The sheet is written into a file of its own in the same folder as its place (unnamed where the
// file system allows, so that nothing of it is left even if the program is killed), checked at
// every write, synced and closed, and only then renamed onto its place; until then, and when
// anything fails, the file already there stays as it was. An interrupt (SIGINT, SIGTERM, SIGHUP)
// while a named one exists removes it. A link is written through to its target, as the shell's
// ">" does, but not a link of another user's in a folder that everyone may write in and whose
// sticky bit lets only a file's owner remove it: that is refused, as the kernel refuses to
// follow one there.
class SheetFile {
public:
    explicit SheetFile(const QString &path);
    ~SheetFile();
    SheetFile(const SheetFile &) = delete;
    SheetFile &operator=(const SheetFile &) = delete;

    // Finds the place and makes the file beside it, before the sheet is drawn, so that a place
    // that cannot be written is answered at once.
    std::optional<SaveFailure> open();
    // Writes the sheet and puts it in its place.
    std::optional<SaveFailure> write(const Worksheet &sheet);

private:
    SaveFailure cannotWrite(int error) const;
    void discard();

    QString m_path;
    QByteArray m_dir;  // the folder the sheet goes in, links followed
    QByteArray m_name; // its name there
    int m_dirFd = -1;
    QByteArray m_temp; // the file's name while it is being written, when it has one
    bool m_unnamed = false;
    std::unique_ptr<CheckedFile> m_file;
};
