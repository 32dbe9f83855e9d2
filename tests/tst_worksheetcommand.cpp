// luminado --worksheet as a user types it: a good sheet in its file, and each mistake refused
// with its reason, no file left behind and one already there untouched: on a full disk, under a
// name the encoding cannot hold, when it is interrupted, and through a link.
#include "smalldisk.h"

#include "print/paper.h"
#include "print/worksheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QString err;
    bool killed = false; // ended by a signal
};

// How the program is started: by itself or under another program (bash, strace), in which
// language, and with a limit on the size of the files it writes.
struct Start {
    QString program = QStringLiteral(LUMINADO_EXE);
    bool japanese = false;
    qint64 fileSizeLimit = 0; // bytes, 0 for none
    QString folder;           // the working directory
};

Result luminado(const QStringList &args, const Start &how = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all, and English messages unless Japanese are asked for.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    const QString locale = how.japanese ? u"ja_JP.UTF-8"_s : u"C.UTF-8"_s;
    env.insert(u"LC_ALL"_s, locale);
    env.insert(u"LANG"_s, locale);
    p.setProcessEnvironment(env);
    if (!how.folder.isEmpty())
        p.setWorkingDirectory(how.folder);
    if (how.fileSizeLimit > 0) {
        const qint64 limit = how.fileSizeLimit;
        p.setChildProcessModifier([limit] {
            struct rlimit l {};
            ::getrlimit(RLIMIT_FSIZE, &l);
            l.rlim_cur = rlim_t(limit);
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
    }
    p.start(how.program, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() != QProcess::NormalExit};
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A missing file and an empty one both read as empty, so callers compare with content that is
    // not empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

bool wholePdf(const QByteArray &pdf)
{
    return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF");
}

// What a folder holds, hidden files too.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                               QDir::System);
}

// The program's own lines on standard error.
QStringList saidLines(const QString &err)
{
    QStringList lines;
    for (const QString &line : err.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"luminado: "_s))
            lines << line;
    return lines;
}

const QByteArray OldSheet = "a sheet made last week";

} // namespace

class TestWorksheetCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSheetReplacesTheFileWhole();
    void listNamesEveryKindInJapanese();
    void theSheetsLimitsAreTheProgramsOwn_data();
    void theSheetsLimitsAreTheProgramsOwn();
    void fullWidthDigitsAreDigits_data();
    void fullWidthDigitsAreDigits();
    void answersChooseTheAnswerSheet_data();
    void answersChooseTheAnswerSheet();
    void badInputIsRefusedAndLosesNothing_data();
    void badInputIsRefusedAndLosesNothing();
    void aFullDiskLosesNothing_data();
    void aFullDiskLosesNothing();
    void aNameTheEncodingCannotHoldIsRefused_data();
    void aNameTheEncodingCannotHoldIsRefused();
    void anInterruptedSheetLeavesNoFile_data();
    void anInterruptedSheetLeavesNoFile();
    void aLinkIsFollowedOnlyWhereItIsSafe_data();
    void aLinkIsFollowedOnlyWhereItIsSafe();
};

void TestWorksheetCommand::aSheetReplacesTheFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older sheet");
    old.close();
    // Kept from the teacher's class only, as a sheet written over in place would be.
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const Result r = luminado({u"--worksheet"_s, u"yvalue-r-mixed"_s, u"--count"_s, u"7"_s,
                               u"--paper"_s, u"b4"_s, u"--seed"_s, u"12"_s, u"-o"_s, path});
    QCOMPARE(r.status, 0);
    const QByteArray pdf = contents(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(QFile::permissions(path) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Nothing beside it: the file it was written to first has become it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"sheet.pdf"_s});
    // To standard output, the same sheet.
    const Result out = luminado({u"--worksheet"_s, u"yvalue-r-mixed"_s, u"--count"_s, u"7"_s,
                                 u"--paper"_s, u"B4"_s, u"--seed"_s, u"12"_s, u"-o"_s, u"-"_s});
    QCOMPARE(out.status, 0);
    QVERIFY(out.out.startsWith("%PDF-"));
    QCOMPARE(out.out.size(), pdf.size());
}

void TestWorksheetCommand::listNamesEveryKindInJapanese()
{
    const Result r = luminado({u"--worksheet"_s, u"list"_s});
    QCOMPARE(r.status, 0);
    // Skipping empty parts drops the piece after the last line end, so the size is the number of
    // kinds.
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);
    // Each line is the kind's argument, a tab and its title; contains() on a list matches whole
    // lines only.
    QVERIFY(lines.contains(u"constant-direct\t比例・比例定数"_s));
    QVERIFY(lines.contains(u"yvalue-f-inverse\t反比例・ｙの値f"_s));
    QVERIFY(lines.contains(u"yvalue-r-mixed\t比例と反比例・ｙの値R"_s));
}

void TestWorksheetCommand::theSheetsLimitsAreTheProgramsOwn_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // a part of what it writes, on either stream

    const QString most = QString::number(MostQuestions);
    const QString usual = QString::number(WorksheetSettings().count);
    const QString seed = QString::number(MostSeed);
    QStringList papers;
    for (const Paper paper : Papers)
        papers << paperName(paper).toString();
    const QStringList help{u"--help"_s};
    const QStringList sheetHelp{u"--worksheet"_s, u"list"_s, u"-h"_s};
    const QStringList sheet{u"--worksheet"_s, u"formula-direct"_s};
    const QStringList out{u"-o"_s, u"sheet.pdf"_s};

    QTest::newRow("help, the count")
        << help << false << 0 << u"Number of questions, 1 to %1 (default %2)."_s.arg(most, usual);
    QTest::newRow("help, the count, in Japanese")
        << help << true << 0 << u"問題の数（1 から %1、いつもは %2）。"_s.arg(most, usual);
    QTest::newRow("help, the sheet number")
        << help << false << 0 << u"Sheet number, 1 to "_s + seed;
    QTest::newRow("the sheet's help, the sheet number, in Japanese")
        << sheetHelp << true << 0 << u"プリント番号（1 から %1）。"_s.arg(seed);
    QTest::newRow("the sheet's help, the papers")
        << sheetHelp << false << 0 << u"[--paper "_s + papers.join(u'|') + u']';
    QTest::newRow("one question more than the most")
        << (sheet + QStringList{u"--count"_s, QString::number(MostQuestions + 1)} + out) << false
        << 1 << u"the count is a whole number from 1 to %1 (%1 questions"_s.arg(most);
    QTest::newRow("one sheet number past the largest")
        << (sheet + QStringList{u"--seed"_s, QString::number(MostSeed + 1)} + out) << true << 1
        << u"プリント番号は 1 から %1 までの整数です"_s.arg(seed);
}

// The help and the refusals give the limits the sheet is made with, never a copy of them.
void TestWorksheetCommand::theSheetsLimitsAreTheProgramsOwn()
{
    QFETCH(QStringList, args);
    QFETCH(bool, japanese);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    Start how;
    how.japanese = japanese;
    how.folder = dir.path();
    const Result r = luminado(args, how);
    QCOMPARE(r.status, status);
    const QString written = QString::fromUtf8(r.out) + r.err;
    QVERIFY2(written.contains(said), qPrintable(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestWorksheetCommand::fullWidthDigitsAreDigits_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("seed");
    QTest::newRow("full-width") << u"７"_s << u"１２"_s;
    QTest::newRow("ideographic blanks about them") << u"　７　"_s << u"　１２"_s;
    QTest::newRow("full-width and half-width") << u"7"_s << u"１2"_s;
}

// Typed as a Japanese input method types them, the count and the sheet number make the sheet
// of their half-width digits.
void TestWorksheetCommand::fullWidthDigitsAreDigits()
{
    QFETCH(QString, count);
    QFETCH(QString, seed);
    QTemporaryDir dir;
    const auto sheet = [&](const QString &name, const QString &c, const QString &s) {
        const QString path = dir.filePath(name);
        const Result r = luminado({u"--worksheet"_s, u"yvalue-f-inverse"_s, u"--count"_s, c,
                                   u"--seed"_s, s, u"-o"_s, path});
        QProcess text;
        text.start(u"pdftotext"_s, {path, u"-"_s});
        text.waitForFinished();
        return std::pair(r.status, QString::fromUtf8(text.readAllStandardOutput()));
    };
    const auto [status, typed] = sheet(u"typed.pdf"_s, count, seed);
    const auto [plainStatus, plain] = sheet(u"plain.pdf"_s, u"7"_s, u"12"_s);
    QCOMPARE(status, 0);
    QCOMPARE(plainStatus, 0);
    QVERIFY2(plain.contains(u"プリント番号 12"_s) && plain.contains(u"第７問"_s),
             qPrintable(plain));
    QCOMPARE(typed, plain);
}

void TestWorksheetCommand::answersChooseTheAnswerSheet_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("last"); // what the last page's footer says, blanks left out
    // Twenty questions take two pages of A4, and the full answer sheet as many.
    QTest::newRow("full, unasked") << QStringList{} << 4 << u"解答2/2"_s;
    QTest::newRow("full") << QStringList{u"--answers"_s, u"full"_s} << 4 << u"解答2/2"_s;
    QTest::newRow("compact, whatever its case")
        << QStringList{u"--answers"_s, u"Compact"_s} << 3 << u"解答1/1"_s;
    QTest::newRow("none") << QStringList{u"--answers"_s, u"none"_s} << 2 << u"2/2"_s;
    QTest::newRow("no answers, the older way") << QStringList{u"--no-answers"_s} << 2 << u"2/2"_s;
    QTest::newRow("no answers said both ways")
        << QStringList{u"--no-answers"_s, u"--answers=none"_s} << 2 << u"2/2"_s;
}

void TestWorksheetCommand::answersChooseTheAnswerSheet()
{
    QFETCH(QStringList, args);
    QFETCH(int, pages);
    QFETCH(QString, last);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    const Result r = luminado(
        QStringList{u"--worksheet"_s, u"formula-inverse"_s, u"--seed"_s, u"3"_s, u"-o"_s, path} +
        args);
    QCOMPARE(r.status, 0);
    QProcess text;
    text.start(pdftotext, {u"-raw"_s, u"-f"_s, QString::number(pages), path, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    QCOMPARE(text.exitCode(), 0);
    // The page is there, and it is the last.
    QString page = QString::fromUtf8(text.readAllStandardOutput());
    QCOMPARE(page.count(u'\f'), 1);
    page.remove(QRegularExpression(u"\\s+"_s));
    QVERIFY2(page.contains(last + u"プリント番号3"_s), qPrintable(page));
    // An answer page says 解答 in its footer, a question page nowhere.
    QCOMPARE(page.contains(u"解答"_s), last.startsWith(u"解答"_s));
}

void TestWorksheetCommand::badInputIsRefusedAndLosesNothing_data()
{
    QTest::addColumn<QStringList>("args"); // OUT stands for the file, DIR for its directory
    QTest::addColumn<QString>("said");     // a part of the message
    QTest::addColumn<bool>("existing");    // the file is there before

    const QStringList kind{u"--worksheet"_s, u"formula-direct"_s};
    const QStringList out{u"-o"_s, u"OUT"_s};
    QTest::newRow("unknown kind") << (QStringList{u"--worksheet"_s, u"ratio"_s} + out)
                                  << u"constant-direct, formula-direct"_s << false;
    QTest::newRow("no kind") << QStringList{u"--worksheet"_s} << u"worksheet"_s << false;
    QTest::newRow("count 0") << (kind + QStringList{u"--count"_s, u"0"_s} + out) << u"200"_s
                             << true;
    QTest::newRow("count negative")
        << (kind + QStringList{u"--count"_s, u"-3"_s} + out) << u"200"_s << false;
    QTest::newRow("count not a number")
        << (kind + QStringList{u"--count"_s, u"ten"_s} + out) << u"200"_s << true;
    QTest::newRow("count a fraction")
        << (kind + QStringList{u"--count"_s, u"2.5"_s} + out) << u"200"_s << false;
    QTest::newRow("count above the most")
        << (kind + QStringList{u"--count"_s, u"201"_s} + out) << u"200"_s << true;
    QTest::newRow("count in full-width digits above the most")
        << (kind + QStringList{u"--count"_s, u"２０１"_s} + out) << u"200"_s << true;
    QTest::newRow("count in kanji")
        << (kind + QStringList{u"--count"_s, u"二十"_s} + out) << u"200"_s << true;
    QTest::newRow("count with a full-width point")
        << (kind + QStringList{u"--count"_s, u"２。５"_s} + out) << u"200"_s << false;
    QTest::newRow("unknown paper")
        << (kind + QStringList{u"--paper"_s, u"Letter"_s} + out) << u"A4, B5, B4, A3"_s << true;
    QTest::newRow("sheet number 0")
        << (kind + QStringList{u"--seed"_s, u"0"_s} + out) << u"999999"_s << false;
    QTest::newRow("sheet number too large")
        << (kind + QStringList{u"--seed"_s, u"1000000"_s} + out) << u"999999"_s << true;
    QTest::newRow("unknown answer sheet") << (kind + QStringList{u"--answers"_s, u"short"_s} + out)
                                          << u"full, compact, none"_s << true;
    QTest::newRow("no answers and full answers at once")
        << (kind + QStringList{u"--no-answers"_s, u"--answers"_s, u"full"_s} + out)
        << u"--no-answers and --answers full"_s << true;
    QTest::newRow("no file named") << kind << u"-o FILE.pdf"_s << false;
    QTest::newRow("unknown option")
        << (kind + QStringList{u"--colour"_s} + out) << u"colour"_s << true;
    QTest::newRow("directory missing") << (kind + QStringList{u"-o"_s, u"DIR/no/such/sheet.pdf"_s})
                                       << u"no such directory"_s << false;
    QTest::newRow("a directory") << (kind + QStringList{u"-o"_s, u"DIR"_s}) << u"is a directory"_s
                                 << false;
    QTest::newRow("a directory no file can be made in")
        << (kind + QStringList{u"-o"_s, u"/proc/luminado-sheet.pdf"_s}) << u"cannot write"_s
        << false;
    QTest::newRow("not a regular file")
        << (kind + QStringList{u"-o"_s, u"/dev/null"_s}) << u"not a regular file"_s << false;
    if (geteuid() != 0) {
        QTest::newRow("read-only directory")
            << (kind + QStringList{u"-o"_s, u"READONLY/sheet.pdf"_s}) << u"cannot write"_s << false;
        // A sheet the teacher made read-only is not replaced, though its folder may be written.
        QTest::newRow("read-only sheet")
            << (kind + QStringList{u"-o"_s, u"PROTECTED"_s}) << u"(permission denied)"_s << true;
    }
}

void TestWorksheetCommand::badInputIsRefusedAndLosesNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    const QByteArray before = "a sheet made last week";
    if (existing) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    if (args.contains(u"PROTECTED"_s))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    const QString readOnly = dir.filePath(u"readonly"_s);
    QVERIFY(QDir().mkdir(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    for (QString &arg : args)
        arg.replace(u"OUT"_s, path)
            .replace(u"PROTECTED"_s, path)
            .replace(u"READONLY"_s, readOnly)
            .replace(u"DIR"_s, dir.path());

    const Result r = luminado(args);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(u"luminado: "_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // Nothing written anywhere: the file as it was, or none, and nothing beside it.
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QStringList expected =
        existing ? QStringList{u"readonly"_s, u"sheet.pdf"_s} : QStringList{u"readonly"_s};
    QCOMPARE(left, expected);
    QVERIFY(QDir(readOnly).isEmpty());
    if (existing)
        QCOMPARE(contents(path), before);
}

void TestWorksheetCommand::aFullDiskLosesNothing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tmpfs");  // a nearly full tmpfs, or else a limit on a file's size
    QTest::addColumn<int>("roomKiB"); // left on the tmpfs, or the limit
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("said"); // the one line, OUT for the file; none when it fits

    // A sheet of 3 questions takes some 11 KiB, one of 200 some 90 KiB: the first goes to the
    // disk in one write at the end, the second in more than one.
    const QString full = u"luminado: cannot write OUT (no space left on the device)"_s;
    const QString big = u"luminado: cannot write OUT (file too large)"_s;
    QTest::newRow("3 questions, 4 KiB free") << 3 << true << 4 << false << full;
    QTest::newRow("200 questions, 4 KiB free") << 200 << true << 4 << false << full;
    QTest::newRow("200 questions, room for 48 KiB of them") << 200 << true << 48 << false << full;
    QTest::newRow("200 questions, 4 KiB free, in Japanese")
        << 200 << true << 4 << true << u"luminado: 書き込めません: OUT（空き容量が足りません）"_s;
    QTest::newRow("200 questions, room enough") << 200 << true << 400 << false << QString();
    QTest::newRow("3 questions past a 4 KiB limit") << 3 << false << 4 << false << big;
    QTest::newRow("200 questions past a 4 KiB limit") << 200 << false << 4 << false << big;
    QTest::newRow("200 questions, the last write past an 80 KiB limit")
        << 200 << false << 80 << false << big;
    QTest::newRow("200 questions within a 1 MiB limit")
        << 200 << false << 1024 << false << QString();
}

void TestWorksheetCommand::aFullDiskLosesNothing()
{
    QFETCH(int, count);
    QFETCH(bool, tmpfs);
    QFETCH(int, roomKiB);
    QFETCH(bool, japanese);
    QFETCH(QString, said);
    std::optional<SmallDisk> disk;
    QTemporaryDir plain;
    QString dir = plain.path();
    Start how;
    how.japanese = japanese;
    if (tmpfs) {
        disk.emplace(1024);
        if (!disk->ready())
            QSKIP(qPrintable(u"a small tmpfs cannot be had here: "_s + disk->why()));
        dir = disk->dir();
    } else {
        how.fileSizeLimit = qint64(roomKiB) * 1024;
    }
    QVERIFY(put(dir + u"/sheet.pdf"_s, OldSheet));
    // The old sheet is there before the disk fills up.
    if (tmpfs)
        QVERIFY(disk->fillUpTo(roomKiB));
    const QString path = dir + u"/sheet.pdf"_s;
    const QStringList before = entries(dir);

    const Result r = luminado({u"--worksheet"_s, u"formula-direct"_s, u"--count"_s,
                               QString::number(count), u"--seed"_s, u"5"_s, u"-o"_s, path},
                              how);
    QVERIFY(!r.killed);
    QCOMPARE(entries(dir), before);
    if (said.isEmpty()) {
        QCOMPARE(r.status, 0);
        QVERIFY(wholePdf(contents(path)));
        return;
    }
    QCOMPARE(r.status, 1);
    QCOMPARE(saidLines(r.err), QStringList{said.replace(u"OUT"_s, path)});
    QCOMPARE(contents(path), OldSheet);
}

void TestWorksheetCommand::aNameTheEncodingCannotHoldIsRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("said"); // what the message shows of it; none when it is written

    QTest::newRow("a byte that is no character")
        << QByteArray("clash\xff.pdf") << false << u"clash\\xff.pdf"_s;
    QTest::newRow("a character cut short")
        << QByteArray("\xe3\x81.pdf") << false << u"\\xe3\\x81.pdf"_s;
    QTest::newRow("a slash spelled long")
        << QByteArray("a\xc0\xaf.pdf") << false << u"a\\xc0\\xaf.pdf"_s;
    QTest::newRow("half of a surrogate pair")
        << QByteArray("\xed\xa0\x80.pdf") << false << u"\\xed\\xa0\\x80.pdf"_s;
    QTest::newRow("in Japanese") << QByteArray("プリント\xff.pdf") << true
                                 << u"UTF-8 として正しくない名前は、別の名前として読まれるので"
                                    u"使えません: プリント\\xff.pdf"_s;
    QTest::newRow("Japanese in UTF-8") << QByteArray("プリント.pdf") << true << QString();
}

void TestWorksheetCommand::aNameTheEncodingCannotHoldIsRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, japanese);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // The name the bytes are read as, where there is one already: it stays as it was.
    const QString readAs = QFile::decodeName(name);
    const bool refused = !said.isEmpty();
    if (refused)
        QVERIFY(put(dir.filePath(readAs), OldSheet));
    const QStringList before = entries(dir.path());
    // The name goes to the program as bytes, through bash's printf.
    QString escaped;
    for (const char c : name)
        escaped += u"\\%1"_s.arg(uint(uchar(c)), 3, 8, QChar(u'0'));
    Start how;
    how.program = u"/bin/bash"_s;
    how.japanese = japanese;
    how.folder = dir.path();
    const Result r = luminado({u"-c"_s,
                               u"exec \"$0\" --worksheet formula-direct --count 3 -o "
                               u"\"$(printf \"$1\")\""_s,
                               QStringLiteral(LUMINADO_EXE), escaped},
                              how);
    QVERIFY(!r.killed);
    if (!refused) {
        QCOMPARE(r.status, 0);
        QVERIFY(wholePdf(contents(dir.filePath(readAs))));
        return;
    }
    QCOMPARE(r.status, 1);
    const QStringList lines = saidLines(r.err);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().endsWith(said), qPrintable(lines.front()));
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(contents(dir.filePath(readAs)), OldSheet);
}

void TestWorksheetCommand::anInterruptedSheetLeavesNoFile_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("fat");       // on a FAT stick, where the file has a name throughout
    QTest::addColumn<QString>("atCall"); // the system call it comes at
    QTest::addColumn<bool>("replaced");  // the sheet was put in place as it came

    // At fsync the sheet is whole on the disk, unnamed where it can be; at linkat it is given
    // a name beside its place; at renameat it takes the place.
    QTest::newRow("SIGINT as the sheet is synced") << u"SIGINT"_s << false << u"fsync"_s << false;
    QTest::newRow("SIGINT as it is named") << u"SIGINT"_s << false << u"linkat"_s << false;
    QTest::newRow("SIGTERM as it is named") << u"SIGTERM"_s << false << u"linkat"_s << false;
    QTest::newRow("SIGHUP as it is named") << u"SIGHUP"_s << false << u"linkat"_s << false;
    QTest::newRow("SIGTERM as it takes its place")
        << u"SIGTERM"_s << false << u"renameat"_s << true;
    QTest::newRow("FAT, SIGINT as it is written") << u"SIGINT"_s << true << u"write"_s << false;
    QTest::newRow("FAT, SIGTERM as it is synced") << u"SIGTERM"_s << true << u"fsync"_s << false;
    QTest::newRow("FAT, SIGHUP as it is synced") << u"SIGHUP"_s << true << u"fsync"_s << false;
    QTest::newRow("FAT, SIGTERM as it takes its place")
        << u"SIGTERM"_s << true << u"renameat"_s << true;
}

void TestWorksheetCommand::anInterruptedSheetLeavesNoFile()
{
    QFETCH(QString, signal);
    QFETCH(bool, fat);
    QFETCH(QString, atCall);
    QFETCH(bool, replaced);
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    QVERIFY2(!strace.isEmpty(), "strace is missing (scripts/deps.sh installs it)");
    std::optional<FatImage> stick;
    QTemporaryDir plain;
    QString dir = plain.path();
    if (fat) {
        stick.emplace();
        if (!stick->ready())
            QSKIP(qPrintable(u"no FAT stick here: "_s + stick->why()));
        dir = stick->dir();
    }
    const QString path = dir + u"/sheet.pdf"_s;
    QVERIFY(put(path, OldSheet));
    const QStringList before = entries(dir);

    // strace sends the signal as the call is made; the first write is the sheet's (a small
    // sheet's bytes go to the disk in one write, once it is drawn).
    Start how;
    how.program = strace;
    const Result r =
        luminado({u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace="_s + atCall, u"-e"_s,
                  u"inject=%1:signal=%2:when=1"_s.arg(atCall, signal), QStringLiteral(LUMINADO_EXE),
                  u"--worksheet"_s, u"formula-direct"_s, u"--count"_s, u"3"_s, u"-o"_s, path},
                 how);
    // Ended by the signal, as a shell expects, with nothing beside the sheet.
    QVERIFY2(r.killed, qPrintable(r.err));
    QCOMPARE(entries(dir), before);
    if (replaced)
        QVERIFY(wholePdf(contents(path)));
    else
        QCOMPARE(contents(path), OldSheet);
}

void TestWorksheetCommand::aLinkIsFollowedOnlyWhereItIsSafe_data()
{
    QTest::addColumn<bool>("sticky");      // the link's folder: anyone may write, sticky bit set
    QTest::addColumn<QString>("owner");    // the link's: "us", "another" or "the folder's"
    QTest::addColumn<QString>("pointsAt"); // "a sheet", "nothing yet" or "a folder"
    QTest::addColumn<bool>("followed");

    QTest::newRow("ours in a sticky folder") << true << u"us"_s << u"a sheet"_s << true;
    QTest::newRow("another's in a sticky folder") << true << u"another"_s << u"a sheet"_s << false;
    QTest::newRow("the folder owner's in a sticky folder")
        << true << u"the folder's"_s << u"a sheet"_s << true;
    QTest::newRow("another's in a folder of ours") << false << u"another"_s << u"a sheet"_s << true;
    QTest::newRow("another's to a folder, in a sticky folder")
        << true << u"another"_s << u"a folder"_s << false;
    QTest::newRow("another's to no file yet, in a sticky folder")
        << true << u"another"_s << u"nothing yet"_s << false;
    QTest::newRow("ours to no file yet, in a sticky folder")
        << true << u"us"_s << u"nothing yet"_s << true;
}

void TestWorksheetCommand::aLinkIsFollowedOnlyWhereItIsSafe()
{
    QFETCH(bool, sticky);
    QFETCH(QString, owner);
    QFETCH(QString, pointsAt);
    QFETCH(bool, followed);
    // Only root can give a link to another user.
    if (owner != u"us"_s && geteuid() != 0)
        QSKIP("a link of another user needs root to make");
    constexpr uid_t Another = 4242;
    constexpr uid_t FolderOwner = 4343;
    QTemporaryDir dir;
    const QString shared = dir.filePath(u"shared"_s);
    const QString mine = dir.filePath(u"mine"_s);
    QVERIFY(QDir().mkdir(shared) && QDir().mkdir(mine));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), sticky ? 01777 : 0755) == 0);
    const QString sheet = mine + u"/sheet.pdf"_s;
    if (pointsAt == u"a sheet"_s)
        QVERIFY(put(sheet, OldSheet));
    const QString link = shared + u"/link"_s;
    const QByteArray target = pointsAt == u"a folder"_s ? "../mine" : "../mine/sheet.pdf";
    QVERIFY(::symlink(target.constData(), QFile::encodeName(link).constData()) == 0);
    if (owner == u"another"_s)
        QVERIFY(::lchown(QFile::encodeName(link).constData(), Another, Another) == 0);
    if (owner == u"the folder's"_s) {
        QVERIFY(::chown(QFile::encodeName(shared).constData(), FolderOwner, FolderOwner) == 0);
        QVERIFY(::lchown(QFile::encodeName(link).constData(), FolderOwner, FolderOwner) == 0);
    }
    const QString out = pointsAt == u"a folder"_s ? link + u"/sheet.pdf"_s : link;

    const Result r =
        luminado({u"--worksheet"_s, u"formula-direct"_s, u"--count"_s, u"3"_s, u"-o"_s, out});
    QVERIFY(!r.killed);
    // The link stays a link, to where it pointed, whatever came of the sheet.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFile::encodeName(QFile::symLinkTarget(link)),
             QFile::encodeName(
                 QFileInfo(QFileInfo(link).absolutePath() + u'/' + QString::fromUtf8(target))
                     .absoluteFilePath()));
    QCOMPARE(entries(shared), QStringList{u"link"_s});
    if (followed) {
        QCOMPARE(r.status, 0);
        QVERIFY(wholePdf(contents(sheet)));
        QCOMPARE(entries(mine), QStringList{u"sheet.pdf"_s});
        return;
    }
    QCOMPARE(r.status, 1);
    QCOMPARE(saidLines(r.err),
             QStringList{u"luminado: a link that another user owns in a folder that everyone may "
                         u"write in is not followed: "_s +
                         QFileInfo(link).absoluteFilePath()});
    if (pointsAt == u"a sheet"_s) {
        QCOMPARE(contents(sheet), OldSheet);
        QCOMPARE(entries(mine), QStringList{u"sheet.pdf"_s});
    } else {
        QVERIFY(entries(mine).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestWorksheetCommand)
#include "tst_worksheetcommand.moc"
