// The window against its layout, its binding to the board, and a drill started by a click.
#include "app/japanese.h"
#include "boardcheck.h"
#include "core/number.h"
#include "print/worksheet.h"
#include "rig.h"
#include "run/questionkind.h"
#include "window/boardlabel.h"
#include "window/form1.h"
#include "window/layout.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One row of what a control must look like. A field can opt out of its check: a null caption, an
// invalid colour and a pixel size of 0 are each passed over by controlsMatchLayout.
struct Expected {
    const char16_t *name;
    const char *kind; // the class of the control
    const char16_t *caption;
    // With toCaption set, a width above 0 is still compared, loosely, with the width the caption
    // really takes; a width of 0, as Label1 has, leaves that out.
    QRect place;
    QColor back;
    QColor text;
    int px;         // font pixel size
    bool toCaption; // sizes itself: the place gives only Left and Top
};

// A default QColor is invalid, and the checks ask isValid() first, so this marks a colour the row
// does not fix.
const QColor any;

// The window outside the board.
const Expected Window[] = {
    {u"Label1", "QLabel", u"ルミナド", {16, 16, 0, 48}, {0, 255, 0}, {0, 64, 0}, 48, true},
    {u"Command2", "QPushButton", u"終了", {1008, 16, 73, 49}, {128, 255, 255}, any, 16, false},
    {u"Picture1", "QFrame", nullptr, {16, 80, 1073, 385}, {255, 255, 128}, any, 0, false},
    {u"Label7_1", "QLabel", u"比例", {32, 496, 65, 25}, {128, 255, 255}, {0, 0, 255}, 19, false},
    {u"Label7_2", "QLabel", u"反比例", {232, 496, 65, 25}, {128, 255, 255}, {0, 0, 255}, 19, false},
    {u"Label7_0",
     "QLabel",
     u"比例と反比例",
     {432, 496, 129, 33},
     {128, 255, 255},
     {0, 0, 255},
     19,
     false},
    {u"Option1_0", "QRadioButton", u"比例定数", {32, 520, 97, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_1", "QRadioButton", u"式", {128, 520, 49, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_9", "QRadioButton", u"ｙの値f", {32, 552, 89, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_2", "QRadioButton", u"ｙの値R", {128, 552, 73, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_3",
     "QRadioButton",
     u"比例定数",
     {232, 520, 97, 33},
     {128, 255, 255},
     any,
     16,
     false},
    {u"Option1_4", "QRadioButton", u"式", {328, 520, 41, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_10",
     "QRadioButton",
     u"ｙの値f",
     {232, 552, 89, 33},
     {128, 255, 255},
     any,
     16,
     false},
    {u"Option1_5", "QRadioButton", u"ｙの値R", {328, 552, 73, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_6",
     "QRadioButton",
     u"比例定数",
     {432, 520, 97, 33},
     {128, 255, 255},
     any,
     16,
     false},
    {u"Option1_7", "QRadioButton", u"式", {528, 520, 73, 33}, {128, 255, 255}, any, 16, false},
    {u"Option1_8", "QRadioButton", u"ｙの値R", {528, 552, 73, 33}, {128, 255, 255}, any, 16, false},
    {u"Label10", "QLabel", u"停止中", {632, 520, 97, 25}, {0, 128, 0}, {255, 255, 0}, 21, false},
    {u"Command3",
     "QPushButton",
     u"停止／再開",
     {624, 552, 113, 33},
     {255, 192, 128},
     any,
     16,
     false},
    {u"Command1", "QPushButton", u"スタート", {752, 488, 113, 97}, {255, 128, 0}, any, 24, false},
    {u"Check1",
     "QCheckBox",
     u"答えあり",
     {880, 520, 89, 17},
     {0, 128, 0},
     {255, 255, 255},
     16,
     false},
    {u"Check2",
     "QCheckBox",
     u"音なし",
     {880, 552, 81, 15},
     {0, 128, 0},
     {255, 255, 255},
     16,
     false},
    {u"Label5",
     "QLabel",
     u"問題が出る速さ",
     {968, 488, 106, 16},
     {0, 128, 0},
     {255, 255, 255},
     16,
     true},
    {u"Combo1", "QComboBox", u"1.0", {1024, 512, 65, 27}, any, any, 19, false},
    {u"Label6", "QLabel", u"出題数", {968, 552, 48, 16}, {0, 128, 0}, {255, 255, 255}, 16, true},
    {u"Combo2", "QComboBox", u"10", {1024, 552, 65, 27}, any, any, 19, false},
};

// The board's labels at start-up, in board pixels.
const Expected BoardSlots[] = {
    {u"Label9", "QLabel", u"第１０問", {8, 8, 169, 57}, {255, 255, 128}, {0, 0, 255}, 48, false},
    {u"Label2_0", "QLabel", u"ｙ = -－χ ", {192, 48, 423, 97}, {255, 255, 128}, any, 96, true},
    {u"Label2_1", "QLabel", u"１", {360, 0, 161, 97}, {255, 255, 128}, any, 96, false},
    {u"Label2_2", "QLabel", u"３", {408, 96, 66, 97}, {255, 255, 128}, any, 96, true},
    {u"Label8", "QLabel", u"について", {616, 72, 299, 80}, {255, 255, 128}, any, 80, true},
    {u"Label3",
     "QLabel",
     u"比例定数は　・・・",
     {32, 248, 573, 80},
     {255, 255, 128},
     {0, 0, 0},
     80,
     true},
    {u"Label4_0",
     "QLabel",
     u"ｙ =-－χ",
     {688, 232, 365, 97},
     {255, 255, 128},
     {255, 0, 0},
     96,
     true},
    {u"Label4_1", "QLabel", u"１", {832, 184, 161, 97}, {255, 255, 128}, {255, 0, 0}, 96, false},
    {u"Label4_2", "QLabel", u"２", {880, 280, 66, 97}, {255, 255, 128}, {255, 0, 0}, 96, true},
};

// Points to pixels at 96 dots an inch, rounded to the nearest: 72 pt gives 96 px, 60 pt gives 80
// px. Adding 0.5 and truncating rounds properly for positive sizes only.
int PixelSizeOf(double pt)
{
    return int(pt * 4.0 / 3.0 + 0.5);
}

// QAbstractButton covers push buttons, option buttons and check boxes alike. A widget of none of
// these classes, such as the board's frame, gives an empty string.
QString captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

// The position of a child among its siblings, from the bottom of the stack.
qsizetype stackIndex(QWidget *w)
{
    // Qt keeps a widget's children in stacking order, the last one on top. The index has a meaning
    // only when compared with that of a sibling, and the widget must have a parent.
    return w->parentWidget()->children().indexOf(w);
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void controlsMatchLayout_data();
    void controlsMatchLayout();
    void stackingOrder();
    void tabOrder();
    void startUpState();
    void qtsOwnMenusAreJapanese();
    void optionsFormOneGroup();
    void labelSizesItselfToNewCaption();
    void typedPaceIsTakenAsTyped();
    void pauseButtonShowsIndicator();
    void startClickRunsDrillToItsEnd();
    void everyOptionRunsThroughTheWindow_data();
    void everyOptionRunsThroughTheWindow();
    void closeEndsDrill();
    void keysDoWhatTheButtonsDo_data();
    void keysDoWhatTheButtonsDo();
    void typedPointIsNotAPauseKey();
    void keysStepTheDrill_data();
    void keysStepTheDrill();
    void aStepIsLaidOutOnce_data();
    void aStepIsLaidOutOnce();
    void aDrillAsksItsSheetsQuestions_data();
    void aDrillAsksItsSheetsQuestions();
    void fKindDrillsCarryTheirX_data();
    void fKindDrillsCarryTheirX();
    void heldKeysActOnce_data();
    void heldKeysActOnce();
    void typedKeysStayInTheBox_data();
    void typedKeysStayInTheBox();
    void idleKeysAreTheFocusedControls();
    void numberBoxesKeepTheInputMethodOut_data();
    void numberBoxesKeepTheInputMethodOut();
    void typedNumbersAreReadAsTyped_data();
    void typedNumbersAreReadAsTyped();
    void anUnreadableBoxSaysSo_data();
    void anUnreadableBoxSaysSo();
    void controlsDrawnAtTheZoom_data();
    void controlsDrawnAtTheZoom();
    void captionsWholeAtEveryZoom_data();
    void captionsWholeAtEveryZoom();
    void zoomsToFit_data();
    void zoomsToFit();
    void pointerHidesInFullScreenDrill();
    void renderToPng();

private:
    // Owned here for the whole session. Tests that would close the window or need a hand-moved
    // clock build their own instead.
    std::unique_ptr<Form1> m_form;
    // Counts the calls of the sound callback given to the window. It is never reset between tests,
    // so a test that counts sets it to 0 first.
    int m_beeps = 0;
};

// Each test, and each row of a table, starts from the window as the program opens it.
void TestForm1::init()
{
    m_beeps = 0;
    m_form = ProgramWindow([this] { ++m_beeps; });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
}

void TestForm1::controlsMatchLayout_data()
{
    // One test serves two tables: board picks BoardSlots (1) or Window (0), and row is the index
    // into the one picked.
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Window)); ++i)
        QTest::addRow("%s", qPrintable(QString::fromUtf16(Window[i].name))) << 0 << i;
    for (int i = 0; i < int(std::size(BoardSlots)); ++i)
        QTest::addRow("%s", qPrintable(QString::fromUtf16(BoardSlots[i].name))) << 1 << i;
}

void TestForm1::controlsMatchLayout()
{
    QFETCH(int, board);
    QFETCH(int, row);
    const Expected &e = board ? BoardSlots[row] : Window[row];
    auto *w = m_form->findChild<QWidget *>(QString::fromUtf16(e.name));
    QVERIFY(w);
    QVERIFY2(w->inherits(e.kind), w->metaObject()->className());
    // A board label is not a direct child of Picture1: one more widget stands between them, which
    // is why the parent is asked for twice. The other controls are children of the window itself.
    if (board)
        QCOMPARE(w->parentWidget()->parentWidget()->objectName(), u"Picture1"_s);
    else
        QCOMPARE(w->parentWidget(), m_form.get());
    if (e.caption)
        QCOMPARE(captionOf(w), QString::fromUtf16(e.caption));
    QCOMPARE(w->pos(), e.place.topLeft());
    if (e.toCaption) {
        // The expected size is computed from the font the control really has, so the check holds
        // whichever of the accepted faces is installed.
        const QFontMetrics metrics(w->font());
        const int advance = metrics.horizontalAdvance(captionOf(w));
        QCOMPARE(w->height(), metrics.height());
        // A line whose bar stands under its fraction reaches to the bar's place.
        const auto *line = qobject_cast<BoardLabel *>(w);
        // Such a line may be wider or narrower than its plain text by up to 48 px, as it is fitted
        // to the bar's place; any other self-sizing label must match its text to the pixel.
        if (line && line->barCentre())
            QVERIFY2(std::abs(w->width() - advance) <= 48,
                     qPrintable(u"width %1"_s.arg(w->width())));
        else
            QCOMPARE(w->width(), advance);
        // The free face's advances lie within a few per cent of the layout's boxes (the title's
        // box was made for another caption).
        if (e.place.width() > 0)
            QVERIFY2(std::abs(w->width() - e.place.width()) <= e.place.width() / 8,
                     qPrintable(u"width %1"_s.arg(w->width())));
    } else {
        QCOMPARE(w->size(), e.place.size());
    }
    if (e.px)
        QCOMPARE(w->font().pixelSize(), e.px);
    if (e.back.isValid()) {
        // A push button paints its face from the palette's Button role, while option buttons,
        // check boxes and labels take theirs from Window. The first test alone would also match
        // option buttons and check boxes, since they too are QAbstractButtons, so they are taken
        // out again.
        const QPalette::ColorRole role = qobject_cast<QAbstractButton *>(w) &&
                                                 !qobject_cast<QRadioButton *>(w) &&
                                                 !qobject_cast<QCheckBox *>(w)
                                             ? QPalette::Button
                                             : QPalette::Window;
        QCOMPARE(w->palette().color(role), e.back);
        if (role == QPalette::Window && !e.toCaption && w->objectName() != u"Label2_1"_s &&
            w->objectName() != u"Label4_1"_s)
            QVERIFY(w->autoFillBackground() || qobject_cast<QFrame *>(w));
    }
    if (e.text.isValid())
        QCOMPARE(w->palette().color(QPalette::WindowText), e.text);
}

void TestForm1::stackingOrder()
{
    // Both lists run from the top down. Only neighbours are compared, which is enough: if each
    // lies above the next, the whole order holds.
    const QStringList board{u"Label4_2"_s, u"Label4_1"_s, u"Label4_0"_s, u"Label9"_s, u"Label8"_s,
                            u"Label2_1"_s, u"Label2_2"_s, u"Label2_0"_s, u"Label3"_s};
    const QStringList window{u"Label10"_s, u"Label7_2"_s, u"Label7_1"_s, u"Label7_0"_s,
                             u"Shape1"_s,  u"Label6"_s,   u"Label5"_s,   u"Label1"_s,
                             u"Shape2"_s,  u"Shape3"_s};
    for (const QStringList &topDown : {board, window}) {
        for (qsizetype i = 1; i < topDown.size(); ++i) {
            auto *upper = m_form->findChild<QWidget *>(topDown[i - 1]);
            auto *lower = m_form->findChild<QWidget *>(topDown[i]);
            QVERIFY2(stackIndex(upper) > stackIndex(lower), qPrintable(topDown[i - 1]));
        }
    }
    // The controls lie above every label and panel of the window.
    const qsizetype topLabel = stackIndex(m_form->findChild<QWidget *>(u"Label10"_s));
    for (const char *name : {"Picture1", "Command1", "Command2", "Command3", "Option1_0",
                             "Option1_10", "Check1", "Check2", "Combo1", "Combo2"})
        QVERIFY2(stackIndex(m_form->findChild<QWidget *>(QString::fromLatin1(name))) > topLabel,
                 name);
}

void TestForm1::tabOrder()
{
    const QStringList order{u"Picture1"_s,  u"Command1"_s,   u"Command2"_s,  u"Combo1"_s,
                            u"Combo2"_s,    u"Option1_0"_s,  u"Option1_1"_s, u"Option1_2"_s,
                            u"Option1_3"_s, u"Option1_4"_s,  u"Check1"_s,    u"Check2"_s,
                            u"Option1_5"_s, u"Option1_6"_s,  u"Option1_7"_s, u"Option1_8"_s,
                            u"Option1_9"_s, u"Option1_10"_s, u"Command3"_s};
    // The walk begins at the board's frame, so the frame itself has to accept Tab; otherwise the
    // first stop would be missing although the rest of the chain was right.
    QWidget *w = m_form->findChild<QWidget *>(order.first());
    QVERIFY(w->focusPolicy() & Qt::TabFocus);
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Skip the parts of a control (a combo box's line edit) that follow it in the chain.
        QWidget *next = w->nextInFocusChain();
        // A widget counts as a stop only if it is a direct child of the window and takes Tab
        // focus. Labels fail the second test, and a combo box's inner line edit the first.
        while (next->parentWidget() != m_form.get() || !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // Going on from the widget just found, and not from a fresh lookup, also proves that no
        // extra stop lies between two names in the list.
        QCOMPARE(next->objectName(), order[i]);
        w = next;
    }
}

void TestForm1::startUpState()
{
    // The window as it opens, for a person to look at.
    QVERIFY(m_form->grab().save(u"form1-start.png"_s));
    auto *label10 = m_form->findChild<QLabel *>(u"Label10"_s);
    QVERIFY(!label10->isVisible());
    QCOMPARE(label10->text(), u"停止中"_s);
    QVERIFY(!m_form->drill().paused());
    QCOMPARE(m_form->windowTitle(), u"比例と反比例　by Mirabo"_s);
    QCOMPARE(m_form->size(), QSize(1108, 598));
    QCOMPARE(m_form->scale(), 1.0);
    QVERIFY(m_form->findChild<QRadioButton *>(u"Option1_0"_s)->isChecked());
    QVERIFY(!m_form->findChild<QCheckBox *>(u"Check1"_s)->isChecked());
    QVERIFY(!m_form->findChild<QCheckBox *>(u"Check2"_s)->isChecked());
    auto *combo1 = m_form->findChild<QComboBox *>(u"Combo1"_s);
    QStringList items;
    for (int i = 0; i < combo1->count(); ++i)
        items << combo1->itemText(i);
    QCOMPARE(items, (QStringList{u"0.2"_s, u"0.5"_s, u"0.7"_s, u"1.0"_s, u"1.5"_s, u"2.0"_s,
                                 u"2.5"_s, u"5.0"_s, u"10."_s}));
    QVERIFY(combo1->isEditable());
    auto *combo2 = m_form->findChild<QComboBox *>(u"Combo2"_s);
    QCOMPARE(combo2->count(), 0);
    QVERIFY(combo2->isEditable());
    QCOMPARE(m_form->Combo1(), u"1.0"_s);
    QCOMPARE(m_form->Combo2(), u"10"_s);
    for (const char *name : {"Label2_0", "Label2_1", "Label2_2", "Label3", "Label4_0", "Label4_1",
                             "Label4_2", "Label8", "Label9"})
        QVERIFY2(m_form->findChild<QLabel *>(QString::fromLatin1(name))->isVisible(), name);
}

void TestForm1::qtsOwnMenusAreJapanese()
{
    QVERIFY(speakJapanese(*QCoreApplication::instance()));
    auto *combo = m_form->findChild<QComboBox *>(u"Combo2"_s);
    std::unique_ptr<QMenu> menu(combo->lineEdit()->createStandardContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.join(u' ').contains(u"元に戻す"_s), qPrintable(texts.join(u' ')));
    for (const QString &text : texts)
        QVERIFY2(!text.contains(u"Undo"_s) && !text.contains(u"Paste"_s), qPrintable(text));
}

void TestForm1::optionsFormOneGroup()
{
    auto *option0 = m_form->findChild<QRadioButton *>(u"Option1_0"_s);
    auto *option3 = m_form->findChild<QRadioButton *>(u"Option1_3"_s);
    // The click goes through the mouse and not through setChecked(), so the exclusion is tested as
    // a user meets it. A click without a position lands in the middle of the button.
    QTest::mouseClick(option3, Qt::LeftButton);
    QVERIFY(option3->isChecked());
    QVERIFY(!option0->isChecked());
    QVERIFY(m_form->Option1(3));
    QVERIFY(!m_form->Option1(0));
    // Clicking back tests the other direction and also leaves option 0 selected, as the later
    // tests expect.
    QTest::mouseClick(option0, Qt::LeftButton);
    QVERIFY(m_form->Option1(0));
    QVERIFY(!option3->isChecked());
}

void TestForm1::labelSizesItselfToNewCaption()
{
    Board &board = m_form->drill().board;
    auto *line = m_form->findChild<QLabel *>(u"Label2_0"_s);
    board.setCaption(Slot::Label2_0, u"ｙ = ２χ のときの長い行"_s);
    showBoard();
    const int wide = line->width();
    QCOMPARE(line->pos(), QPoint(192, 48));
    board.setCaption(Slot::Label2_0, u"ｙ ="_s);
    showBoard();
    QVERIFY(line->width() < wide);
    QCOMPARE(line->pos(), QPoint(192, 48));
    board.setFontPt(Slot::Label2_0, 60);
    showBoard();
    QCOMPARE(line->font().pixelSize(), 80);
    board.setLeft(Slot::Label2_1, 315);
    showBoard();
    QCOMPARE(m_form->findChild<QLabel *>(u"Label2_1"_s)->geometry(), QRect(315, 0, 161, 97));
    board.hide(Slot::Label2_1);
    showBoard();
    QVERIFY(!m_form->findChild<QLabel *>(u"Label2_1"_s)->isVisible());
}

void TestForm1::typedPaceIsTakenAsTyped()
{
    // No completion from the list: "0" stays 0 and is not turned into "0.2".
    auto *combo1 = m_form->findChild<QComboBox *>(u"Combo1"_s);
    combo1->lineEdit()->clear();
    QTest::keyClicks(combo1->lineEdit(), u"0"_s);
    QCOMPARE(m_form->Combo1(), u"0"_s);
    QTest::keyClick(combo1->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo1->count(), 9); // nothing typed is added to the list
}

void TestForm1::pauseButtonShowsIndicator()
{
    auto *button = m_form->findChild<QPushButton *>(u"Command3"_s);
    auto *label10 = m_form->findChild<QLabel *>(u"Label10"_s);
    // Two clicks, so the test covers both directions and ends with the drill running again. The
    // indicator must follow within the click itself, as nothing waits for it.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_form->drill().paused());
    QVERIFY(label10->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!m_form->drill().paused());
    QVERIFY(!label10->isVisible());
}

void TestForm1::startClickRunsDrillToItsEnd()
{
    auto *combo1 = m_form->findChild<QComboBox *>(u"Combo1"_s);
    auto *combo2 = m_form->findChild<QComboBox *>(u"Combo2"_s);
    combo1->setEditText(u"0.01"_s);
    combo2->setEditText(u"3"_s);
    m_form->findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    QSignalSpy busy(m_form.get(), &Form1::busyChanged);
    QTest::mouseClick(m_form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    showBoard();
    QCOMPARE(m_form->findChild<QLabel *>(u"Label9"_s)->text(), u"第１問"_s);
    QCOMPARE(m_form->findChild<QLabel *>(u"Label3"_s)->text(), u"比例定数は ・"_s);
    QTRY_COMPARE_WITH_TIMEOUT(busy.size(), 2, 20000);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(m_form->findChild<QLabel *>(u"Label9"_s)->text(), u"第３問"_s);
    QCOMPARE(m_form->findChild<QLabel *>(u"Label3"_s)->text(), u"比例定数は ・・・"_s);
    QVERIFY(!m_form->findChild<QLabel *>(u"Label4_0"_s)->text().isEmpty());
    QCOMPARE(m_beeps, 9);
    QCOMPARE(m_form->drill().QuestionNo, int64_t(4));
}

void TestForm1::everyOptionRunsThroughTheWindow_data()
{
    QTest::addColumn<int>("option");
    for (const KindRow &kind : questionKinds())
        QTest::addRow("Option1(%d)", kind.option) << kind.option;
}

void TestForm1::everyOptionRunsThroughTheWindow()
{
    QFETCH(int, option);
    QTest::mouseClick(m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(option)),
                      Qt::LeftButton);
    m_form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"0"_s);
    m_form->findChild<QComboBox *>(u"Combo2"_s)->setEditText(u"4"_s);
    m_form->findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    m_form->findChild<QCheckBox *>(u"Check2"_s)->setChecked(true);
    QTest::mouseClick(m_form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->drill().runs.idle(), 20000);
    showBoard();

    const Board &board = m_form->drill().board;
    const Question q = ReadQuestion(option, board, true);
    QVERIFY2(q.error.isEmpty(), qPrintable(q.error));
    QCOMPARE(m_form->findChild<QLabel *>(u"Label9"_s)->text(), u"第４問"_s);
    // What the window shows is what the board holds.
    const char *names[] = {"Label2_0", "Label2_1", "Label2_2", "Label3", "Label4_0",
                           "Label4_1", "Label4_2", "Label8",   "Label9"};
    // The answer's three labels may stand right of their Lefts, together, clear of a long prompt.
    const int answerShift =
        m_form->findChild<QLabel *>(u"Label4_0"_s)->x() - qRound(board[Slot::Label4_0].left);
    QVERIFY2(answerShift >= 0, qPrintable(QString::number(answerShift)));
    for (int i = 0; i < SlotCount; ++i) {
        const SlotState &slot = board[Slot(i)];
        auto *label = m_form->findChild<QLabel *>(QString::fromLatin1(names[i]));
        QCOMPARE(label->text(), slot.caption);
        const bool answer =
            Slot(i) == Slot::Label4_0 || Slot(i) == Slot::Label4_1 || Slot(i) == Slot::Label4_2;
        QCOMPARE(label->pos(),
                 QPoint(qRound(slot.left) + (answer ? answerShift : 0), qRound(slot.top)));
        QCOMPARE(label->isVisible(), slot.visible);
        QCOMPARE(label->font().pixelSize(), PixelSizeOf(slot.fontPt));
    }
}

void TestForm1::closeEndsDrill()
{
    // A window of its own, because closing the shared one would take it away from the tests that
    // follow.
    const auto form = ProgramWindow();
    form->show();
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QVERIFY(!form->drill().runs.idle());
    QVERIFY(form->close());
    // The window object still exists at this point, so it is the closing itself that must end the
    // runs and not the destructor.
    QVERIFY(form->drill().runs.idle());
}

void TestForm1::keysDoWhatTheButtonsDo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("does");
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << u"start"_s;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << u"start"_s;
    QTest::newRow("b") << int(Qt::Key_B) << 0 << u"pause"_s;
    QTest::newRow(".") << int(Qt::Key_Period) << 0 << u"pause"_s;
    QTest::newRow("Pause") << int(Qt::Key_Pause) << 0 << u"pause"_s;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << u"quit"_s;
}

// Each key is a click on its button; a start key does not start a drill inside a running one.
void TestForm1::keysDoWhatTheButtonsDo()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, does);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->findChild<QWidget *>(u"Picture1"_s)->setFocus();
    Drill &drill = m_form->drill();
    auto *label10 = m_form->findChild<QLabel *>(u"Label10"_s);
    const auto press = [&] {
        QTest::keyClick(m_form.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    if (does == u"start"_s) {
        QVERIFY(drill.runs.idle());
        press();
        QCOMPARE(drill.runs.depth(), std::size_t(1));
        showBoard();
        QCOMPARE(m_form->findChild<QLabel *>(u"Label9"_s)->text(), u"第１問"_s);
        press();
        QCOMPARE(drill.runs.depth(), std::size_t(1));
    } else if (does == u"pause"_s) {
        press();
        QVERIFY(drill.paused());
        QVERIFY(label10->isVisible());
        press();
        QVERIFY(!drill.paused());
        QVERIFY(!label10->isVisible());
    } else {
        m_form->findChild<QPushButton *>(u"Command1"_s)->click();
        QVERIFY(!drill.runs.idle());
        press();
        QVERIFY(drill.runs.idle());
    }
}

// Typing a pace keeps its point: the pause keys are for the window, not for a text box.
void TestForm1::typedPointIsNotAPauseKey()
{
    auto *combo1 = m_form->findChild<QComboBox *>(u"Combo1"_s);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    combo1->setFocus();
    combo1->lineEdit()->clear();
    QTest::keyClicks(combo1->lineEdit(), u"0.5b"_s);
    QCOMPARE(combo1->currentText(), u"0.5b"_s);
    QVERIFY(!m_form->drill().paused());
}

namespace {

// A window on a clock that only a test moves: the drill stands at its waits until a key moves it.
struct SteppedWindow {
    // The form owns the clock; this pointer only lets a test look at it and is valid as long as
    // the form is. Members are built in the order they are declared, so the clock has to stand
    // before the form, whose initialiser wraps it.
    FakeClock *clock = new FakeClock;
    int cues = 0;
    // The cue callback captures this, so the struct must not be moved or copied. The form is
    // declared last and so destroyed first, while the counter its callback writes to still exists.
    std::unique_ptr<Form1> form = std::make_unique<Form1>(
        Form1::Parts{std::unique_ptr<Clock>(clock), [this] { ++cues; }, {}});

    SteppedWindow()
    {
        form->show();
        form->activateWindow();
    }
    template <typename T> T *find(const QString &name) const { return form->findChild<T *>(name); }
    QString caption(const char *name) const
    {
        showBoard();
        return find<QLabel>(QString::fromLatin1(name))->text();
    }
    void start(const QString &count)
    {
        find<QComboBox>(u"Combo2"_s)->setEditText(count);
        find<QPushButton>(u"Command1"_s)->click();
    }
};

} // namespace

void TestForm1::aStepIsLaidOutOnce_data()
{
    QTest::addColumn<int>("option");
    for (const KindRow &kind : questionKinds())
        QTest::newRow(qPrintable(kind.name.toString())) << kind.option;
}

// A step of the drill changes several of the board's slots, some of them more than once (a new
// question sets each slot's caption, place and size in turn): the labels move and resize once a
// step, to where the step leaves them, and every paint draws them there.
void TestForm1::aStepIsLaidOutOnce()
{
    QFETCH(int, option);
    struct Watch : QObject {
        QHash<QObject *, int> moves;
        QList<QString> stale; // a label painted where it does not stand once the step is shown
        QList<std::pair<QWidget *, QRect>> painted;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
                ++moves[o];
            else if (e->type() == QEvent::Paint)
                painted.append({static_cast<QWidget *>(o), static_cast<QWidget *>(o)->geometry()});
            return false;
        }
    } watch;
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QList<BoardLabel *> labels = w.form->findChildren<BoardLabel *>();
    QCOMPARE(labels.size(), SlotCount);
    for (BoardLabel *label : labels)
        label->installEventFilter(&watch);
    QTest::mouseClick(w.find<QRadioButton>(u"Option1_%1"_s.arg(option)), Qt::LeftButton);
    w.find<QCheckBox>(u"Check1"_s)->setChecked(true);
    Drill &drill = w.form->drill();
    const auto settle = [&w] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        w.form->repaint();
    };
    settle();
    watch.moves.clear();
    watch.painted.clear();
    w.start(u"3"_s);
    for (int step = 0; !drill.runs.idle(); ++step) {
        settle();
        for (const auto &[label, at] : std::as_const(watch.painted))
            QVERIFY2(
                label->geometry() == at,
                qPrintable(u"step %1: %2 painted at %3,%4 %5×%6, stands at %7,%8 %9×%10"_s.arg(step)
                               .arg(label->objectName())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(at.width())
                               .arg(at.height())
                               .arg(label->x())
                               .arg(label->y())
                               .arg(label->width())
                               .arg(label->height())));
        for (auto it = watch.moves.cbegin(); it != watch.moves.cend(); ++it)
            QVERIFY2(it.value() <= 2, // one move and one resize
                     qPrintable(u"step %1: %2 moved or resized %3 times"_s.arg(step)
                                    .arg(it.key()->objectName())
                                    .arg(it.value())));
        watch.moves.clear();
        watch.painted.clear();
        drill.runs.skipWait();
    }
}

void TestForm1::aDrillAsksItsSheetsQuestions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("nested"); // the kind of a drill started during the second question
    for (const KindRow &kind : questionKinds())
        QTest::newRow(qPrintable(kind.name.toString())) << kind.option << -1;
    QTest::newRow("a nested drill draws from a number of its own") << 0 << 9;
    QTest::newRow("a drill of an f kind, with a nested one") << 10 << 5;
}

// Each drill in the window asks the questions of the worksheet of its kind and its sheet number,
// every label shown as on the sheet's board at each question's last wait: a drill nested in
// another too, and the one below it up to the question it was interrupted in.
void TestForm1::aDrillAsksItsSheetsQuestions()
{
    QFETCH(int, option);
    QFETCH(int, nested);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.find<QCheckBox>(u"Check1"_s)->setChecked(true);
    Drill &drill = w.form->drill();
    // The questions of the outer drill and of the one nested in it, each board as a wait saw it.
    std::array<std::vector<BoardPicture>, 2> asked;
    drill.runs.setWaitObserver(
        [&](int32_t) {
            auto &questions = asked[drill.runs.depth() - 1];
            const auto number = std::size_t(drill.QuestionNo);
            questions.resize(std::max(questions.size(), number));
            for (int i = 0; i < SlotCount; ++i)
                questions[number - 1][std::size_t(i)] = drill.board[Slot(i)];
        },
        nullptr);
    const auto select = [&w](int kind) {
        w.find<QRadioButton>(u"Option1_%1"_s.arg(kind))->setChecked(true);
    };
    select(option);
    w.start(u"4"_s);
    const std::optional<NumberedDrill> outer = w.form->session().lastDrill();
    QVERIFY(outer);
    QCOMPARE(outer->option, option);
    QCOMPARE(outer->count, 4);
    QVERIFY(outer->sheetNumber >= 1 && outer->sheetNumber <= MostSeed);
    std::optional<NumberedDrill> inner;
    if (nested >= 0) {
        while (drill.QuestionNo < 2)
            w.clock->advance(100);
        select(nested);
        w.start(u"3"_s);
        inner = w.form->session().lastDrill();
        QVERIFY(inner);
        QCOMPARE(inner->option, nested);
        QCOMPARE(inner->count, 3);
    }
    w.clock->runUntilIdle();
    QVERIFY(drill.runs.idle());

    const auto sameBoards = [](const std::vector<BoardPicture> &drilled,
                               const std::vector<BoardPicture> &sheet, std::size_t count) {
        QVERIFY(drilled.size() >= count);
        for (std::size_t q = 0; q < count; ++q) {
            for (int i = 0; i < SlotCount; ++i) {
                const SlotState &a = drilled[q][std::size_t(i)];
                const SlotState &b = sheet[q][std::size_t(i)];
                // A hidden label keeps what an earlier drill left in it, unseen.
                if (!a.visible && !b.visible)
                    continue;
                QVERIFY2(a.caption == b.caption && a.left == b.left && a.top == b.top &&
                             a.visible == b.visible && a.fontPt == b.fontPt,
                         qPrintable(
                             u"question %1, slot %2: %3 on the board, %4 on the sheet"_s.arg(q + 1)
                                 .arg(i)
                                 .arg(a.caption, b.caption)));
            }
        }
    };
    const auto sheetOf = [](const NumberedDrill &d) {
        return sheetQuestions(d.option, int(d.count), d.sheetNumber);
    };
    sameBoards(asked[0], sheetOf(*outer), inner ? 1 : 4);
    if (QTest::currentTestFailed())
        return;
    if (inner)
        sameBoards(asked[1], sheetOf(*inner), 3);
}

void TestForm1::fKindDrillsCarryTheirX_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    QTest::newRow("direct after direct") << 9 << 9;
    QTest::newRow("inverse after direct") << 9 << 10;
    QTest::newRow("direct after inverse") << 10 << 9;
}

// The first question of an f-kind drill avoids the x of the f-kind question before it, drill to
// drill, so the sheet of a later drill asks its questions only from that x: each drill of a row
// of them is its sheet's, and the row runs until one whose sheet from a window just opened would
// differ (about one drill in four).
void TestForm1::fKindDrillsCarryTheirX()
{
    QFETCH(int, first);
    QFETCH(int, then);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.find<QCheckBox>(u"Check1"_s)->setChecked(true);
    Drill &drill = w.form->drill();
    std::vector<BoardPicture> asked;
    drill.runs.setWaitObserver(
        [&](int32_t) {
            const auto number = std::size_t(drill.QuestionNo);
            asked.resize(std::max(asked.size(), number));
            for (int i = 0; i < SlotCount; ++i)
                asked[number - 1][std::size_t(i)] = drill.board[Slot(i)];
        },
        nullptr);
    const auto run = [&](int kind) {
        asked.clear();
        w.find<QRadioButton>(u"Option1_%1"_s.arg(kind))->setChecked(true);
        w.start(u"3"_s);
        w.clock->runUntilIdle();
        return w.form->session().lastDrill();
    };
    QVERIFY(run(first));
    bool carried = false;
    for (int tries = 0; tries < 80 && !carried; ++tries) {
        const int16_t x = drill.LastValueX;
        const std::optional<NumberedDrill> d = run(then);
        QVERIFY(d);
        QCOMPARE(d->lastValueX, x);
        const auto sheet = sheetQuestions(d->option, int(d->count), d->sheetNumber, d->lastValueX);
        QCOMPARE(asked.size(), sheet.size());
        for (std::size_t q = 0; q < sheet.size(); ++q)
            for (int i = 0; i < SlotCount; ++i)
                if (asked[q][std::size_t(i)].visible || sheet[q][std::size_t(i)].visible)
                    QVERIFY2(asked[q][std::size_t(i)] == sheet[q][std::size_t(i)],
                             qPrintable(u"drill %1, question %2, slot %3: %4 on the board, %5 on "
                                        "the sheet"_s.arg(tries + 1)
                                            .arg(q + 1)
                                            .arg(i)
                                            .arg(asked[q][std::size_t(i)].caption,
                                                 sheet[q][std::size_t(i)].caption)));
        carried = sheetQuestions(d->option, int(d->count), d->sheetNumber) != sheet;
    }
    QVERIFY2(carried, "no drill's questions hung on the x before it");
}

void TestForm1::keysStepTheDrill_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("number"); // Label9 after the keys
    QTest::addColumn<QString>("prompt"); // Label3 after the keys
    QTest::addColumn<qint64>("questionNo");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("runs");
    // One cue has already sounded with the first step and the counter is cleared after it, so
    // these are only the cues that follow. A question's three cues thus leave two for its
    // remaining keys.
    QTest::addColumn<int>("cues"); // sounded by the keys

    const QString no1 = u"第１問"_s, no2 = u"第２問"_s, no3 = u"第３問"_s;
    const QString dot1 = u"比例定数は ・"_s, dot2 = u"比例定数は ・・ "_s,
                  dot3 = u"比例定数は ・・・"_s;
    const int next = Qt::Key_PageDown, right = Qt::Key_Right, space = Qt::Key_Space;
    const int left = Qt::Key_Left, up = Qt::Key_PageUp, f5 = Qt::Key_F5;
    // A drill of 3 questions at its first step, the same drill paused there, or a drill of 1
    // question started inside the first one's first step.
    QTest::newRow("running: PageDown, the next step")
        << u"running"_s << QList<int>{next} << no1 << dot2 << qint64(1) << false << 1 << 1;
    QTest::newRow("running: Right")
        << u"running"_s << QList<int>{right} << no1 << dot2 << qint64(1) << false << 1 << 1;
    QTest::newRow("running: Space")
        << u"running"_s << QList<int>{space} << no1 << dot2 << qint64(1) << false << 1 << 1;
    // Four keys end the four waits of question 1. They sound its two remaining cues and the first
    // cue of question 2, which makes 3.
    QTest::newRow("running: the answer, then the next question")
        << u"running"_s << QList<int>{next, next, next, next} << no2 << dot1 << qint64(2) << false
        << 1 << 3;
    // 3 questions of 4 waits take 12 keys. Of the 9 cues one came before the counting, so 8 are
    // left; the number ends at 4 while the board keeps showing question 3.
    QTest::newRow("running: past the last question, the drill ends")
        << u"running"_s << QList<int>(12, next) << no3 << dot3 << qint64(4) << false << 0 << 8;
    QTest::newRow("running: F5 starts no second drill")
        << u"running"_s << QList<int>{f5} << no1 << dot1 << qint64(1) << false << 1 << 0;
    QTest::newRow("running: Left pauses")
        << u"running"_s << QList<int>{left} << no1 << dot1 << qint64(1) << true << 1 << 0;
    // A skip ends one wait without lifting the pause, so the step shows and the drill stands at
    // its next wait, still paused.
    QTest::newRow("running: PageUp pauses, PageDown steps once and it stays paused")
        << u"running"_s << QList<int>{up, next} << no1 << dot2 << qint64(1) << true << 1 << 1;
    QTest::newRow("paused: PageDown shows the next step")
        << u"paused"_s << QList<int>{next} << no1 << dot2 << qint64(1) << true << 1 << 1;
    QTest::newRow("paused: Right")
        << u"paused"_s << QList<int>{right} << no1 << dot2 << qint64(1) << true << 1 << 1;
    QTest::newRow("paused: Space")
        << u"paused"_s << QList<int>{space} << no1 << dot2 << qint64(1) << true << 1 << 1;
    QTest::newRow("paused: by hand to the next question")
        << u"paused"_s << QList<int>{next, right, space, next} << no2 << dot1 << qint64(2) << true
        << 1 << 3;
    QTest::newRow("paused: Left resumes")
        << u"paused"_s << QList<int>{left} << no1 << dot1 << qint64(1) << false << 1 << 0;
    QTest::newRow("paused: PageUp resumes")
        << u"paused"_s << QList<int>{up} << no1 << dot1 << qint64(1) << false << 1 << 0;
    QTest::newRow("nested: the inner drill steps")
        << u"nested"_s << QList<int>{next} << no1 << dot2 << qint64(1) << false << 2 << 1;
    // The inner drill ends on its last wait; the outer one's wait, begun before, has not run out.
    QTest::newRow("nested: the inner drill ends, the outer wait goes on")
        << u"nested"_s << QList<int>(4, next) << no1 << dot3 << qint64(2) << false << 1 << 2;
    // Four keys finish the inner drill and leave the shared number at 2. Four more finish the
    // outer drill's first question, which adds one: 3 comes next and question 2 is never shown.
    // The cues are 2 + 2 + 1 = 5.
    QTest::newRow("nested: the outer drill's next step, then its next question from the shared "
                  "number")
        << u"nested"_s << QList<int>(8, next) << no3 << dot1 << qint64(3) << false << 1 << 5;
    // The pause comes first, then four keys end the inner drill. The outer one stays at its own
    // wait, as a key ends a single wait only and the pause holds the rest.
    QTest::newRow("nested, paused: the inner drill's end, and the outer drill held")
        << u"nested"_s << QList<int>{left, next, next, next, next} << no1 << dot3 << qint64(2)
        << true << 1 << 2;
    QTest::newRow("nested: PageDown starts no third drill")
        << u"nested"_s << QList<int>{f5} << no1 << dot1 << qint64(1) << false << 2 << 0;
}

// The remote's keys on a drill whose waits never run out by themselves: each step key ends one
// wait, paused or not, and the board and the question number show exactly that step.
void TestForm1::keysStepTheDrill()
{
    QFETCH(QString, state);
    QFETCH(QList<int>, keys);
    QFETCH(QString, number);
    QFETCH(QString, prompt);
    QFETCH(qint64, questionNo);
    QFETCH(bool, paused);
    QFETCH(int, runs);
    QFETCH(int, cues);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.find<QCheckBox>(u"Check1"_s)->setChecked(true);
    w.find<QWidget>(u"Picture1"_s)->setFocus();
    // The pause is set before the start, so it already holds the first wait of the drill.
    if (state == u"paused"_s)
        w.find<QPushButton>(u"Command3"_s)->click();
    w.start(u"3"_s);
    if (state == u"nested"_s)
        w.start(u"1"_s);
    // Every row counts its keys from the first step, so this makes sure the drill stands there
    // before any key is sent.
    QCOMPARE(w.caption("Label3"), u"比例定数は ・"_s);
    // Drops the cue or cues that the starts above have sounded, so that the expected numbers are
    // those of the keys alone.
    w.cues = 0;
    for (const int key : keys)
        QTest::keyClick(w.form.get(), Qt::Key(key));
    QCOMPARE(w.caption("Label9"), number);
    QCOMPARE(w.caption("Label3"), prompt);
    QCOMPARE(w.form->drill().QuestionNo, questionNo);
    QCOMPARE(w.form->drill().paused(), paused);
    QCOMPARE(w.find<QLabel>(u"Label10"_s)->isVisible(), paused);
    QCOMPARE(int(w.form->drill().runs.depth()), runs);
    QCOMPARE(w.cues, cues);
    QCOMPARE(w.clock->t, 0); // no time passed: the keys alone moved the drill
}

void TestForm1::heldKeysActOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("state"); // what the window is doing as the key goes down
    QTest::addColumn<QString>("does");
    // Idle with a count of 0, a drill that ends as soon as it starts: a start key that repeated
    // would start another one at every repeat.
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << u"idle"_s << u"start"_s;
    QTest::newRow("PageDown, idle") << int(Qt::Key_PageDown) << 0 << u"idle"_s << u"start"_s;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << u"running"_s << u"step"_s;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << u"running"_s << u"step"_s;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << u"running"_s << u"step"_s;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0 << u"running"_s << u"pause"_s;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << u"running"_s << u"pause"_s;
    QTest::newRow("b") << int(Qt::Key_B) << 0 << u"running"_s << u"pause"_s;
    QTest::newRow(".") << int(Qt::Key_Period) << 0 << u"running"_s << u"pause"_s;
    QTest::newRow("Pause") << int(Qt::Key_Pause) << 0 << u"running"_s << u"pause"_s;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << u"running"_s
                            << u"quit"_s;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << u"idle"_s << u"full screen"_s;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << u"full screen"_s << u"window"_s;
}

// A key held down comes as one press and then repeated ones until it is let go, as the
// keyboard repeats it; the key acts on the first press alone. Four presses in all, so that a key
// that flips something and repeated would leave it as it was.
void TestForm1::heldKeysActOnce()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, state);
    QFETCH(QString, does);
    // The window as the program builds it, at its slowest pace: a drill stands at its first
    // wait for the whole of the key's hold.
    int cues = 0;
    const auto form = ProgramWindow([&cues] { ++cues; });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const auto find = [&form](const QString &name) { return form->findChild<QWidget *>(name); };
    const auto caption = [&find](const QString &name) {
        showBoard();
        return static_cast<QLabel *>(find(name))->text();
    };
    find(u"Picture1"_s)->setFocus();
    static_cast<QComboBox *>(find(u"Combo1"_s))->setEditText(u"10."_s);
    if (state == u"running"_s)
        static_cast<QPushButton *>(find(u"Command1"_s))->click();
    if (state == u"full screen"_s) {
        form->setFullScreen(true);
        QTRY_VERIFY(form->isFullScreen());
    }
    // What a start key would start: a drill of no question, over as soon as it began.
    static_cast<QComboBox *>(find(u"Combo2"_s))->setEditText(u"0"_s);
    QSignalSpy start(static_cast<QPushButton *>(find(u"Command1"_s)), &QPushButton::clicked);
    QSignalSpy pause(static_cast<QPushButton *>(find(u"Command3"_s)), &QPushButton::clicked);
    QSignalSpy quit(static_cast<QPushButton *>(find(u"Command2"_s)), &QPushButton::clicked);
    int acts = 0;
    for (QShortcut *shortcut : form->findChildren<QShortcut *>())
        connect(shortcut, &QShortcut::activated, form.get(), [&acts] { ++acts; });
    cues = 0;

    const auto mods = Qt::KeyboardModifiers(modifiers);
    const QString text = key == Qt::Key_B        ? u"b"_s
                         : key == Qt::Key_Period ? u"."_s
                         : key == Qt::Key_Space  ? u" "_s
                                                 : QString();
    QTest::simulateEvent(form.get(), true, key, mods, text, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QTest::simulateEvent(form.get(), false, key, mods, text, true);
        QTest::simulateEvent(form.get(), true, key, mods, text, true);
    }
    QTest::simulateEvent(form.get(), false, key, mods, text, false);

    QCOMPARE(acts, 1);
    QCOMPARE(start.size(), does == u"start"_s ? 1 : 0);
    QCOMPARE(pause.size(), does == u"pause"_s ? 1 : 0);
    QCOMPARE(form->drill().paused(), does == u"pause"_s);
    QCOMPARE(quit.size(), does == u"quit"_s ? 1 : 0);
    QCOMPARE(form->isFullScreen(), does == u"full screen"_s);
    QCOMPARE(cues, does == u"step"_s ? 1 : 0);
    if (state == u"running"_s && does != u"quit"_s) {
        QCOMPARE(caption(u"Label9"_s), u"第１問"_s);
        QCOMPARE(caption(u"Label3"_s),
                 does == u"step"_s ? u"比例定数は ・・ "_s : u"比例定数は ・"_s);
    }
    QCOMPARE(form->drill().runs.idle(), state != u"running"_s || does == u"quit"_s);
    form->drill().runs.clear();
    form->setFullScreen(false);
}

void TestForm1::typedKeysStayInTheBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    // The box reads "12", its cursor after the 1.
    QTest::newRow("Space") << int(Qt::Key_Space) << u"1 2"_s << 2;
    QTest::newRow("Right") << int(Qt::Key_Right) << u"12"_s << 2;
    QTest::newRow("Left") << int(Qt::Key_Left) << u"12"_s << 0;
}

// While a drill runs, a key typed into a box is the box's: it neither steps nor pauses the drill.
void TestForm1::typedKeysStayInTheBox()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.start(u"3"_s);
    for (const QString &name : {u"Combo1"_s, u"Combo2"_s}) {
        QLineEdit *edit = w.find<QComboBox>(name)->lineEdit();
        edit->setFocus();
        edit->setText(u"12"_s);
        // setText() puts the cursor at the end, so the position has to be set after it. In the
        // middle of the text, Left and Right both have somewhere to go.
        edit->setCursorPosition(1);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->cursorPosition(), cursor);
    }
    // The board still shows the first step after all keys in both boxes. A key that had leaked
    // through to the drill would have moved it to the second dot or paused it.
    QCOMPARE(w.caption("Label3"), u"比例定数は ・"_s);
    QVERIFY(!w.form->drill().paused());
}

// No drill runs: Space ticks the focused box and the arrows move among the option buttons, as
// a keyboard's user expects.
void TestForm1::idleKeysAreTheFocusedControls()
{
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto *check1 = w.find<QCheckBox>(u"Check1"_s);
    check1->setFocus();
    QTest::keyClick(check1, Qt::Key_Space);
    QVERIFY(check1->isChecked());
    auto *option = w.find<QRadioButton>(u"Option1_0"_s);
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Right);
    // Which button the arrow goes to is left open; only that the focus leaves this one. The next
    // key is therefore sent to whatever has the focus now.
    QVERIFY(!option->hasFocus());
    QTest::keyClick(w.form->focusWidget(), Qt::Key_Left);
    // Left has to undo Right, so the focus must be back where it began.
    QVERIFY(option->hasFocus());
    QVERIFY(!w.form->drill().paused());
    QVERIFY(w.form->drill().runs.idle());
}

void TestForm1::numberBoxesKeepTheInputMethodOut_data()
{
    QTest::addColumn<QString>("box"); // empty: a plain text box on the window, for comparison
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("hint");
    QTest::newRow("the pace") << u"Combo1"_s << false << int(Qt::ImhFormattedNumbersOnly);
    QTest::newRow("the count") << u"Combo2"_s << false << int(Qt::ImhDigitsOnly);
    QTest::newRow("a plain text box") << QString() << true << 0;
}

// What an input method asks the focused control before it takes a key into a pre-edit: the
// number boxes say no, so the keys go to the box, and to the window's keys, as typed.
void TestForm1::numberBoxesKeepTheInputMethodOut()
{
    QFETCH(QString, box);
    QFETCH(bool, enabled);
    QFETCH(int, hint);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QLineEdit plain(m_form.get());
    QWidget *target = box.isEmpty() ? &plain : m_form->findChild<QWidget *>(box);
    plain.setVisible(box.isEmpty());
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), enabled);
    QCOMPARE(query.value(Qt::ImHints).toInt() & hint, hint);
}

void TestForm1::typedNumbersAreReadAsTyped_data()
{
    QTest::addColumn<QString>("pace");  // typed into the pace's box
    QTest::addColumn<QString>("count"); // typed into the count's box
    QTest::addColumn<int>("waitMs");    // the drill's first wait
    QTest::addColumn<int>("questions");
    QTest::newRow("full-width digits") << u"２"_s << u"３"_s << 2000 << 3;
    QTest::newRow("the point as a kana mode types it") << u"。５"_s << u"１"_s << 500 << 1;
    QTest::newRow("full-width point") << u"１．５"_s << u"２"_s << 1500 << 2;
    QTest::newRow("half-width") << u".5"_s << u"2"_s << 500 << 2;
}

// Typed into the window's boxes, full-width digits and points pace and count the drill as the
// half-width ones do.
void TestForm1::typedNumbersAreReadAsTyped()
{
    QFETCH(QString, pace);
    QFETCH(QString, count);
    QFETCH(int, waitMs);
    QFETCH(int, questions);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    for (const auto &[name, text] : {std::pair(u"Combo1"_s, pace), std::pair(u"Combo2"_s, count)}) {
        QLineEdit *edit = w.find<QComboBox>(name)->lineEdit();
        edit->setFocus();
        edit->clear();
        // Key by key, as a keyboard types them (full-width ones have no key of their own).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(edit->text(), text);
    }
    w.find<QWidget>(u"Picture1"_s)->setFocus();
    QTest::keyClick(w.form.get(), Qt::Key_F5);
    QVERIFY(!w.form->drill().runs.idle());
    QCOMPARE(w.clock->deadline, std::optional<int64_t>(waitMs));
    // Four steps a question (three dots and the wait after it): the drill ends after its last.
    for (int step = 0; step < 4 * questions; ++step)
        QTest::keyClick(w.form.get(), Qt::Key_PageDown);
    QVERIFY(w.form->drill().runs.idle());
    QCOMPARE(w.caption("Label9"), u"第"_s + wideDigits(questions) + u"問"_s);
}

void TestForm1::anUnreadableBoxSaysSo_data()
{
    QTest::addColumn<QString>("pace");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("said"); // empty: nothing said, and the drill starts
    QTest::newRow("a count in kanji") << u"1.0"_s << u"二十"_s << u"出題数を数字で入れてください"_s;
    QTest::newRow("an empty count") << u"1.0"_s << QString() << u"出題数を数字で入れてください"_s;
    QTest::newRow("a pace in words")
        << u"速く"_s << u"10"_s << u"問題が出る速さを数字で入れてください"_s;
    QTest::newRow("a lone point") << u"。"_s << u"10"_s
                                  << u"問題が出る速さを数字で入れてください"_s;
    QTest::newRow("neither") << QString() << u"x"_s
                             << u"問題が出る速さと出題数を数字で入れてください"_s;
    // Numbers, read as the drill's rules read them: 0 asks nothing, and what follows a number is
    // not read.
    QTest::newRow("a count of 0") << u"1.0"_s << u"0"_s << QString();
    QTest::newRow("a pace of 0") << u"0"_s << u"3"_s << QString();
    QTest::newRow("a count and its unit") << u"1.0"_s << u"3問"_s << QString();
}

// A box whose text is not a number says so above the boxes, and スタート, F5 and PageDown start
// nothing until it holds one: it would read as 0, a drill of no question or at no pace.
void TestForm1::anUnreadableBoxSaysSo()
{
    QFETCH(QString, pace);
    QFETCH(QString, count);
    QFETCH(QString, said);
    SteppedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto *message = w.find<QLabel>(u"BoxMessage"_s);
    QVERIFY(!message->isVisible());
    w.find<QComboBox>(u"Combo1"_s)->setEditText(pace);
    w.find<QComboBox>(u"Combo2"_s)->setEditText(count);
    QSignalSpy busy(w.form.get(), &Form1::busyChanged);
    QCOMPARE(message->isVisible(), !said.isEmpty());
    w.find<QWidget>(u"Picture1"_s)->setFocus();
    QTest::mouseClick(w.find<QPushButton>(u"Command1"_s), Qt::LeftButton);
    w.form->drill().runs.clear();
    QTest::keyClick(w.form.get(), Qt::Key_F5);
    w.form->drill().runs.clear();
    QTest::keyClick(w.form.get(), Qt::Key_PageDown);
    w.form->drill().runs.clear();
    if (!said.isEmpty()) {
        QCOMPARE(busy.size(), 0);
        QCOMPARE(w.caption("Label9"), u"第１０問"_s); // the board as it opened
        QCOMPARE(message->text(), said);
        // Said in yellow on the window's green, whole, in the strip over the boxes' captions.
        const QImage shot = w.form->grab().toImage();
        if (qstrcmp(QTest::currentDataTag(), "neither") == 0)
            QVERIFY(shot.save(u"form1-unreadable.png"_s)); // for a person to look at
        const QRect place = message->geometry();
        QVERIFY(shot.rect().contains(place));
        QVERIFY(place.bottom() < w.find<QLabel>(u"Label5"_s)->y());
        QVERIFY(place.top() > w.find<QWidget>(u"Picture1"_s)->geometry().bottom());
        QVERIFY(QFontMetrics(message->font()).horizontalAdvance(said) <= place.width());
        int yellow = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
        }
        QVERIFY2(yellow > 50, qPrintable(QString::number(yellow)));
        // A number in the box, and the message is gone.
        w.find<QComboBox>(u"Combo1"_s)->setEditText(u"1.0"_s);
        w.find<QComboBox>(u"Combo2"_s)->setEditText(u"3"_s);
        QVERIFY(!message->isVisible());
    } else {
        QCOMPARE(busy.size(), 6); // three drills began and ended
        QVERIFY(!message->isVisible());
    }
}

namespace {

// The bounds of the dark pixels of a picture inside a box: a combo box's arrow, a tick's mark.
QRect darkIn(const QImage &image, QRect box)
{
    // Starts as a null rectangle, which uniting ignores, so the first dark pixel sets the bounds.
    // It is returned as null if the box holds no dark pixel.
    QRect dark;
    // Clipping to the picture keeps pixel() within its range, whatever box the caller asks for.
    box &= image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // All three channels have to be dark. A strong colour such as the window's green, with
            // 128 in one channel, does not count as ink.
            if (qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110)
                dark |= QRect(x, y, 1, 1);
        }
    }
    return dark;
}

} // namespace

void TestForm1::controlsDrawnAtTheZoom_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
    QTest::newRow("below 1x: the smallest window") << QSize(554, 299);
}

// The combo boxes' arrows and the marks of the check boxes and option buttons are drawn at the
// factor the window is zoomed by, as their text is: each arrow is the factor times its width at
// 1x, within 2 px.
void TestForm1::controlsDrawnAtTheZoom()
{
    QFETCH(QSize, window);
    m_form->findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    // The dark ink of each control's right part (a combo box's arrow) or left part (a mark).
    const auto measure = [this] {
        QList<QSize> sizes;
        for (const QString &name : {u"Combo1"_s, u"Combo2"_s}) {
            auto *w = m_form->findChild<QWidget *>(name);
            const QImage image = w->grab().toImage();
            const int from = int(image.width() * 0.72);
            // The arrow's dark core, then its ink by the shade of every pixel around it, which
            // antialiasing keeps whole at any size: a triangle of Fusion's proportions (14 wide,
            // 8 tall) of that area has this width.
            const QRect core = darkIn(image, QRect(from, 0, image.width() - from, image.height()));
            const QRect around = core.adjusted(-3, -3, 3, 3) & image.rect();
            const auto level = [&](int x, int y) { return qGray(image.pixel(x, y)); };
            int face = 0, ink = 255;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x) {
                    face = std::max(face, level(x, y));
                    ink = std::min(ink, level(x, y));
                }
            }
            double area = 0;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x)
                    area +=
                        std::clamp(double(face - level(x, y)) / std::max(1, face - ink), 0.0, 1.0);
            }
            const int widest = int(std::lround(std::sqrt(area * 14 / 4)));
            sizes << QSize(int(std::lround(widest)), core.height());
        }
        for (const QString &name : {u"Check1"_s, u"Option1_0"_s}) {
            auto *w = m_form->findChild<QWidget *>(name);
            const QImage image = w->grab().toImage();
            // The mark, from the left up to the first column of the control's own back colour
            // alone: the caption stands apart from it.
            const QRgb back = image.pixel(0, 0);
            const auto marked = [&](int x) {
                for (int y = 0; y < image.height(); ++y) {
                    const QRgb p = image.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) +
                            std::abs(qBlue(p) - qBlue(back)) >
                        60)
                        return true;
                }
                return false;
            };
            int left = 0;
            while (left < image.width() && !marked(left))
                ++left;
            int right = left;
            while (right < image.width() && marked(right))
                ++right;
            const QSize frame(right - left, image.height());
            sizes << frame;
        }
        return sizes;
    };
    const QList<QSize> at1x = measure();
    m_form->resize(window);
    const double zoom = m_form->scale();
    const QList<QSize> zoomed = measure();
    const QStringList names{u"Combo1's arrow"_s, u"Combo2's arrow"_s, u"Check1's mark"_s,
                            u"Option1(0)'s mark"_s};
    for (int i = 0; i < at1x.size(); ++i) {
        const QString what = u"%1: %2 px wide at 1x, %3 at %4x"_s.arg(names[i])
                                 .arg(at1x[i].width())
                                 .arg(zoomed[i].width())
                                 .arg(zoom, 0, 'f', 2);
        qInfo("%s", qPrintable(what));
        QVERIFY2(at1x[i].width() >= 4, qPrintable(what));
        // A mark's frame keeps its one-pixel line at any size: it may take a pixel a zoom more.
        const double slack = i < 2 ? 2 : 2 + zoom;
        QVERIFY2(std::abs(zoomed[i].width() - at1x[i].width() * zoom) <= slack, qPrintable(what));
    }
}

void TestForm1::captionsWholeAtEveryZoom_data()
{
    QTest::addColumn<QSize>("window");
    // From the smallest window the frame allows up to a 4K screen: 0.5x, 0.92x, 1x, 1.73x, 3.47x.
    for (const QSize window : {QSize(554, 299), QSize(1024, 768), QSize(1108, 598),
                               QSize(1920, 1080), QSize(3840, 2160)})
        QTest::addRow("%dx%d", window.width(), window.height()) << window;
}

// Every control's caption fits its box at every zoom: a button's and a label's text, a combo box's
// text in the field beside its arrow; and nothing of an option button's, a check box's or a fixed
// label's caption is cut at the box's right edge, where the next control begins.
void TestForm1::captionsWholeAtEveryZoom()
{
    QFETCH(QSize, window);
    m_form->resize(window);
    const double zoom = m_form->scale();
    for (const ControlRow &row : windowControls()) {
        auto *w = m_form->findChild<QWidget *>(row.name.toString());
        const QString name = row.name.toString();
        const QFontMetrics metrics(w->font());
        int needed = 0, room = w->width();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // QLineEdit keeps 2 px at each side of its text.
            needed = metrics.horizontalAdvance(combo->currentText()) + 4;
            room = combo->lineEdit()->contentsRect().width();
            QVERIFY2(metrics.height() <= combo->lineEdit()->height(), qPrintable(name));
        } else if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w)) {
            needed = 0; // its mark and its caption are read from its pixels below
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            needed = metrics.horizontalAdvance(button->text());
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            needed = metrics.horizontalAdvance(label->text());
        } else {
            continue;
        }
        const QString what = u"%1 at %2x: its caption needs %3 px, its box gives %4"_s.arg(name)
                                 .arg(zoom, 0, 'f', 2)
                                 .arg(needed)
                                 .arg(room);
        QVERIFY2(needed <= room, qPrintable(what));
        // Drawn: no ink of its caption in its last column, as a caption cut there would leave (a
        // label that sizes itself to its caption may ink its last column, and is never cut).
        if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w) ||
            (qobject_cast<QLabel *>(w) && row.sizing != Sizing::ToCaption)) {
            const QImage image = w->grab().toImage();
            const QRgb back = image.pixel(image.width() - 1, 0);
            int cut = 0;
            for (int y = 0; y < image.height(); ++y)
                cut += image.pixel(image.width() - 1, y) != back ? 1 : 0;
            QVERIFY2(cut == 0,
                     qPrintable(what + u", %1 pixels inked at its right edge"_s.arg(cut)));
        }
    }
    // The question number, whatever its count, within its fixed box.
    auto *number = m_form->findChild<BoardLabel *>(u"Label9"_s);
    const QString longest = u"第１２３４５６問"_s;
    number->setText(longest);
    QVERIFY2(QFontMetrics(number->captionFont()).horizontalAdvance(longest) <= number->width(),
             qPrintable(u"第N問 at %1x"_s.arg(zoom)));
}

void TestForm1::zoomsToFit_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    // min(w / 1108, h / 598), the layout centred.
    for (const QSize window : {QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160),
                               QSize(1108, 1200), QSize(2400, 598)})
        QTest::addRow("%dx%d", window.width(), window.height())
            << window << std::min(window.width() / 1108.0, window.height() / 598.0);
}

// One factor for the whole layout: every control at its place and size times the factor, after
// the margin; the board's labels at the drill's Lefts and Tops times the factor.
void TestForm1::zoomsToFit()
{
    QFETCH(QSize, window);
    QFETCH(double, scale);
    const QPointF origin((window.width() - 1108 * scale) / 2, (window.height() - 598 * scale) / 2);
    m_form->resize(window);
    QCOMPARE(m_form->size(), window);
    QVERIFY(std::abs(m_form->scale() - scale) < 1e-9);
    const auto near = [](int a, double b) { return std::abs(a - b) <= 1.5; };
    for (const Expected &e : Window) {
        const QString name = QString::fromUtf16(e.name);
        auto *w = m_form->findChild<QWidget *>(name);
        const QRect r = w->geometry();
        QVERIFY2(QRect(QPoint(0, 0), window).contains(r), qPrintable(name));
        QVERIFY2(near(r.x(), origin.x() + e.place.x() * scale), qPrintable(name));
        QVERIFY2(near(r.y(), origin.y() + e.place.y() * scale), qPrintable(name));
        if (!e.toCaption) {
            QVERIFY2(near(r.width(), e.place.width() * scale), qPrintable(name));
            QVERIFY2(near(r.height(), e.place.height() * scale), qPrintable(name));
        }
    }
    const Board &board = m_form->drill().board;
    const char *slots[] = {"Label2_0", "Label2_1", "Label2_2", "Label3", "Label4_0",
                           "Label4_1", "Label4_2", "Label8",   "Label9"};
    for (int i = 0; i < SlotCount; ++i) {
        const QString name = QString::fromLatin1(slots[i]);
        auto *label = m_form->findChild<QLabel *>(name);
        const SlotState &slot = board[Slot(i)];
        QVERIFY2(near(label->x(), slot.left * scale), qPrintable(name));
        QVERIFY2(near(label->y(), slot.top * scale), qPrintable(name));
        QVERIFY2(near(label->font().pixelSize(), PixelSizeOf(slot.fontPt) * scale),
                 qPrintable(name));
    }
    // A click lands where スタート is drawn: the middle of its box in the layout, zoomed.
    auto *start = m_form->findChild<QPushButton *>(u"Command1"_s);
    const QPoint middle = (origin + QPointF(752 + 113 / 2.0, 488 + 97 / 2.0) * scale).toPoint();
    QCOMPARE(m_form->childAt(middle), start);
    QTest::mouseClick(start, Qt::LeftButton, {}, start->mapFrom(m_form.get(), middle));
    QVERIFY(!m_form->drill().runs.idle());
}

// In full screen the pointer hides while a drill runs and the mouse rests, and shows when moved.
void TestForm1::pointerHidesInFullScreenDrill()
{
    m_form->setFullScreen(true);
    QTRY_VERIFY(m_form->isFullScreen());
    m_form->findChild<QPushButton *>(u"Command1"_s)->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_form->pointerHidden(), Form1::PointerIdleMs * 3);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QTest::mouseMove(m_form.get(), QPoint(50, 50));
    QVERIFY(!m_form->pointerHidden());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestForm1::renderToPng()
{
    const QImage image = m_form->grab().toImage();
    // The picture has the window's start-up size only if the tests that zoomed it have put it
    // back.
    QCOMPARE(image.size(), QSize(1108, 598));
    // Both sample points lie clear of captions: (4, 4) is outside all controls and shows the
    // window's own green, and (600, 400) is on the board, below the prompt's line.
    QCOMPARE(image.pixelColor(4, 4), QColor(0, 128, 0));
    QCOMPARE(image.pixelColor(600, 400), QColor(255, 255, 128));
    QVERIFY(image.save(u"form1.png"_s));
}

LUMINADO_WINDOW_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
