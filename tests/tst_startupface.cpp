// The face the program's start-up chooses: from fontconfig's list, read ahead of Qt's own, the
// first installed of the faces the layout was made for, and the window's controls drawn in it.
#include "platform/fontconfigwarmup.h"
#include "typeset/face.h"
#include "window/form1.h"
#include "windowtest.h"

#include <QFontInfo>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStartupFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faceIsTheFirstInstalled();
    void faceChosenAheadIsQtsChoice();
    void faceIsAJapaneseGothic();
};

// The window's face is the one chosen from what this machine has.
void TestStartupFace::faceIsTheFirstInstalled()
{
    QCOMPARE(boardFace(12).family(), firstInstalledFace(installedFamilies()));
    QVERIFY(layoutFaceInstalled());
}

// The start-up chooses the face from fontconfig's list, before Qt has made its own: the warm-up
// lists what the first boardFace() would, and finds a face the layout was made for.
void TestStartupFace::faceChosenAheadIsQtsChoice()
{
    FontconfigWarmUp warmUp(installedFamilies);
    const QStringList ahead = warmUp.wait();
    QVERIFY(!ahead.isEmpty());
    QCOMPARE(ahead, installedFamilies());
    QVERIFY(firstInstalledFace(ahead) != u"sans-serif"_s);
}

void TestStartupFace::faceIsAJapaneseGothic()
{
    const auto form = ProgramWindow();
    for (const char *name : {"Label1", "Command1", "Label2_0", "Check1", "Combo1"}) {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        const QString family = QFontInfo(w->font()).family();
        // Qt names the face in the locale's language where the font has a name in it.
        QVERIFY2(family == u"IPAPGothic"_s || family == u"IPA Pゴシック"_s ||
                     family == u"MS PGothic"_s || family == u"ＭＳ Ｐゴシック"_s,
                 qPrintable(family));
    }
    QCOMPARE(form->findChild<QLabel *>(u"Label7_0"_s)->font().weight(), QFont::Bold);
    QCOMPARE(form->findChild<QLabel *>(u"Label1"_s)->font().weight(), QFont::Normal);
}

LUMINADO_WINDOW_TEST_MAIN(TestStartupFace)
#include "tst_startupface.moc"
