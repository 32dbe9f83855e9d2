// The face chosen at start-up, in a process of its own: the choice is made once a session. Run
// under C.UTF-8 and again as tst_face_ja under ja_JP.UTF-8, where fontconfig and Qt name the faces
// in Japanese first.
#include "typeset/face.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The two names of the face this machine draws the board in (fonts-ipafont-gothic): Qt gives
// the one of the locale's language.
const QStringList IPAPGothic{u"IPAPGothic"_s, u"IPA Pゴシック"_s};

bool japaneseLocale()
{
    return qEnvironmentVariable("LC_ALL").startsWith(u"ja_JP"_s);
}

} // namespace

class TestFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A warm-up that could list nothing must not fix the generic face for the whole session:
    // the first boardFace() lists the installed families itself.
    void anEmptyListLeavesTheChoiceToTheFirstFace();
    // fontconfig lists each face by each of its names, whichever the locale puts first.
    void everyNameIsListed();
    // The face is found by whichever of its names the list holds, in whatever order.
    void theFaceIsFoundByAnyName_data();
    void theFaceIsFoundByAnyName();
    // The first of the layout's faces in the list, before any other Japanese face.
    void firstInstalledFaceIsTaken_data();
    void firstInstalledFaceIsTaken();
};

void TestFace::anEmptyListLeavesTheChoiceToTheFirstFace()
{
    chooseFace({});
    QCOMPARE(boardFace(12).family(), u"IPAPGothic"_s);
    QVERIFY(layoutFaceInstalled());
    // And Qt draws in it, not in a face it falls back to (IPAゴシック, under a Japanese locale).
    for (const double pt : {12.0, 36.0, 72.0}) {
        for (const bool bold : {false, true}) {
            const QString drawn = QFontInfo(boardFace(pt, bold)).family();
            QVERIFY2(IPAPGothic.contains(drawn), qPrintable(drawn));
        }
    }
}

void TestFace::everyNameIsListed()
{
    const QStringList installed = installedFamilies();
    for (const QString &name :
         {u"IPAPGothic"_s, u"IPA Pゴシック"_s, u"IPAGothic"_s, u"IPAゴシック"_s})
        QVERIFY2(installed.contains(name), qPrintable(name));
    // Under a Japanese locale Qt's own list has the Japanese names alone: this run sees them.
    if (japaneseLocale()) {
        QVERIFY(QFontDatabase::families().contains(u"IPA Pゴシック"_s));
        QVERIFY(!QFontDatabase::families().contains(u"IPAPGothic"_s));
    }
}

void TestFace::theFaceIsFoundByAnyName_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    // The lists as fontconfig gives them: under ja_JP, the Japanese name first.
    QTest::newRow("ja_JP: IPA's faces")
        << QStringList{u"DejaVu Sans"_s, u"IPAゴシック"_s, u"IPAGothic"_s, u"IPA Pゴシック"_s,
                       u"IPAPGothic"_s}
        << u"IPAPGothic"_s;
    QTest::newRow("C: IPA's faces")
        << QStringList{u"IPAGothic"_s, u"IPAゴシック"_s, u"IPAPGothic"_s, u"IPA Pゴシック"_s}
        << u"IPAPGothic"_s;
    QTest::newRow("ja_JP: the fixed-pitch Gothic alone")
        << QStringList{u"IPAゴシック"_s, u"IPAGothic"_s, u"DejaVu Sans"_s} << u"IPAGothic"_s;
    QTest::newRow("ja_JP: the layout's own face before IPA's")
        << QStringList{u"IPA Pゴシック"_s, u"IPAPGothic"_s, u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s}
        << u"ＭＳ Ｐゴシック"_s;
    QTest::newRow("no Japanese face")
        << QStringList{u"DejaVu Sans"_s, u"DejaVu Serif"_s} << u"sans-serif"_s;
}

void TestFace::theFaceIsFoundByAnyName()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    chooseFace(installed);
    QCOMPARE(boardFace(12).family(), face);
    QCOMPARE(layoutFaceInstalled(), face != u"sans-serif"_s);
}

void TestFace::firstInstalledFaceIsTaken_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    QTest::newRow("the layout's own face, by its Japanese name")
        << QStringList{u"DejaVu Sans"_s, u"IPAPGothic"_s, u"MS PGothic"_s, u"ＭＳ Ｐゴシック"_s}
        << u"ＭＳ Ｐゴシック"_s;
    QTest::newRow("the layout's own face, by its English name")
        << QStringList{u"IPAPGothic"_s, u"MS PGothic"_s, u"IPAGothic"_s} << u"MS PGothic"_s;
    QTest::newRow("a proportional Gothic before a fixed one")
        << QStringList{u"IPAGothic"_s, u"Noto Sans CJK JP"_s, u"IPAPGothic"_s} << u"IPAPGothic"_s;
    QTest::newRow("the last Japanese face")
        << QStringList{u"DejaVu Sans"_s, u"Noto Sans CJK JP"_s} << u"Noto Sans CJK JP"_s;
    QTest::newRow("no Japanese face")
        << QStringList{u"DejaVu Sans"_s, u"Liberation Sans"_s} << u"sans-serif"_s;
}

void TestFace::firstInstalledFaceIsTaken()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    QCOMPARE(firstInstalledFace(installed), face);
}

QTEST_MAIN(TestFace)
#include "tst_face.moc"
