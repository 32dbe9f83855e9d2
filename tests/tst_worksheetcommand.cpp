// luminado --worksheet as a user types it: a good sheet in its file, and each mistake refused
// with its reason, no file left behind and one already there untouched.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QString err;
};

Result luminado(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all, and English messages.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    env.insert(u"LANG"_s, u"C.UTF-8"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMINADO_EXE), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestWorksheetCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSheetReplacesTheFileWhole();
    void listNamesEveryKindInJapanese();
    void fullWidthDigitsAreDigits_data();
    void fullWidthDigitsAreDigits();
    void badInputIsRefusedAndLosesNothing_data();
    void badInputIsRefusedAndLosesNothing();
};

void TestWorksheetCommand::aSheetReplacesTheFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older sheet");
    old.close();
    const Result r = luminado({u"--worksheet"_s, u"yvalue-r-mixed"_s, u"--count"_s, u"7"_s,
                               u"--paper"_s, u"b4"_s, u"--seed"_s, u"12"_s, u"-o"_s, path});
    QCOMPARE(r.status, 0);
    const QByteArray pdf = contents(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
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
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);
    QVERIFY(lines.contains(u"constant-direct\t比例・比例定数"_s));
    QVERIFY(lines.contains(u"yvalue-f-inverse\t反比例・ｙの値f"_s));
    QVERIFY(lines.contains(u"yvalue-r-mixed\t比例と反比例・ｙの値R"_s));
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
    if (geteuid() != 0)
        QTest::newRow("read-only directory")
            << (kind + QStringList{u"-o"_s, u"READONLY/sheet.pdf"_s}) << u"cannot write"_s << false;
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
    const QString readOnly = dir.filePath(u"readonly"_s);
    QVERIFY(QDir().mkdir(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    for (QString &arg : args)
        arg.replace(u"OUT"_s, path).replace(u"READONLY"_s, readOnly).replace(u"DIR"_s, dir.path());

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

QTEST_GUILESS_MAIN(TestWorksheetCommand)
#include "tst_worksheetcommand.moc"
