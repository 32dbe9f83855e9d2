// The face chosen at start-up, in a process of its own: the choice is made once a session.
#include "typeset/face.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

class TestFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A warm-up that could list nothing must not fix the generic face for the whole session:
    // the first Face() then takes the choice from Qt's own list.
    void anEmptyListLeavesTheChoiceToQt();
};

void TestFace::anEmptyListLeavesTheChoiceToQt()
{
    const QString qtsChoice = FirstInstalledFace(QFontDatabase::families());
    QVERIFY2(qtsChoice != u"sans-serif", "this machine has none of the layout's faces");
    ChooseFace({});
    QCOMPARE(Face(12).family(), qtsChoice);
}

QTEST_MAIN(TestFace)
#include "tst_face.moc"
