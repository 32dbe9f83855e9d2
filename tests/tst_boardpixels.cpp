// What the window draws, read back from the screen: every caption of the board in its own box
// and colour, each stacked fraction over its bar, the faces of the buttons, the title.
#include "ink.h"
#include "questions/places.h"
#include "run/questionkind.h"
#include "window/boardlabel.h"
#include "window/form1.h"
#include "window/layout.h"
#include "windowtest.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QWindow>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor Black(0, 0, 0);
constexpr QColor Blue(0, 0, 255);
constexpr QColor Red(255, 0, 0);

struct SlotInk {
    Slot slot;
    const char *name;
    QColor colour; // the text colour the window gives the slot
};

constexpr SlotInk Slots[] = {
    {Slot::Label2_0, "Label2_0", Black}, {Slot::Label2_1, "Label2_1", Black},
    {Slot::Label2_2, "Label2_2", Black}, {Slot::Label3, "Label3", Black},
    {Slot::Label4_0, "Label4_0", Red},   {Slot::Label4_1, "Label4_1", Red},
    {Slot::Label4_2, "Label4_2", Red},   {Slot::Label8, "Label8", Black},
    {Slot::Label9, "Label9", Blue},
};

const SlotInk &inkOf(Slot slot)
{
    return Slots[int(slot)];
}

// A line with a fraction, and the labels stacked over and under its bar.
struct Fraction {
    Slot line, numerator, denominator;
};
constexpr Fraction Fractions[] = {
    {Slot::Label2_0, Slot::Label2_1, Slot::Label2_2},
    {Slot::Label4_0, Slot::Label4_1, Slot::Label4_2},
};

bool hasVisibleCharacter(const QString &caption)
{
    return !caption.trimmed().isEmpty();
}

} // namespace

class TestBoardPixels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startUpBoardIsDrawn_data();
    void startUpBoardIsDrawn();
    void startUpFractionsStandOverTheirBars();
    // Before the long drills below: Qt may make a font engine afresh once many faces and sizes
    // have been drawn, and a label made after that can shade a glyph's edges a little otherwise
    // than one made before it, whatever either keeps.
    void captionsDrawAsAPlainLabelDoes_data();
    void captionsDrawAsAPlainLabelDoes();
    void finishedQuestionsAreDrawn_data();
    void finishedQuestionsAreDrawn();
    void questionNumberShowsWhole_data();
    void questionNumberShowsWhole();
    void numbersOfOneLengthShareOneFont();
    void answerStandsClear_data();
    void answerStandsClear();
    void fractionsShareOneCentre_data();
    void fractionsShareOneCentre();
    void buttonFacesAreTheirBackColours_data();
    void buttonFacesAreTheirBackColours();
    void comboBoxesTakeTheSystemColours();
    void numberBoxesShowTheirNumbers_data();
    void numberBoxesShowTheirNumbers();
    void paceListOpensOnItsText();
    void titleIsTheCaption();
    void firstFrameIsDrawnInTheEarlyBuffer();

private:
    QLabel *label(Slot slot) const;
    QImage shot() const;
    QRect box(QWidget *w) const;
    // The ink of one label: the pixels of its colour in its box that change when it is hidden.
    Ink labelInk(const QImage &full, Slot slot);
    std::function<bool(int, int)> ownPixels(const QImage &full, QWidget *w);
    void checkDrawn(const QImage &full, Slot slot);
    void checkFractions(const QImage &full, const QString &what);
    void runOneQuestion();
    // The number box of that name showing number, typed into it as a user types it or set from
    // the program, and the focus elsewhere: the pixels of its line, and the ink of its text.
    QImage numberShowing(const QString &name, const QString &number, bool typed,
                         Ink *ink = nullptr);
    // Sets up drills of one question of a kind, at pace 0, answers shown, no sound.
    void drillsOfOne(int option);

    std::unique_ptr<Form1> m_form;
    double m_worstOffset = 0; // the furthest apart of a fraction's centres checked since reset
};

// The board as the program opens it, for a person to look at.
void TestBoardPixels::initTestCase()
{
    init();
    QVERIFY(shot().save(u"board-start-%1.png"_s.arg(QGuiApplication::platformName())));
    cleanup();
}

// Each test, and each row of a table, starts from the window as the program opens it.
void TestBoardPixels::init()
{
    m_form = ProgramWindow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Active, as a window a person works in: the focused button shows it.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestBoardPixels::cleanup()
{
    m_form.reset();
}

QLabel *TestBoardPixels::label(Slot slot) const
{
    return m_form->findChild<QLabel *>(QString::fromLatin1(inkOf(slot).name));
}

// The window as the screen holds it, once every pending paint has reached it.
QImage TestBoardPixels::shot() const
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return m_form->screen()
        ->grabWindow(m_form->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect TestBoardPixels::box(QWidget *w) const
{
    return QRect(w->mapTo(m_form.get(), QPoint(0, 0)), w->size());
}

std::function<bool(int, int)> TestBoardPixels::ownPixels(const QImage &full, QWidget *w)
{
    w->hide();
    const QImage without = shot();
    w->show();
    // Repainting a region may shade the edges of the glyphs beneath by a level or two: only a
    // pixel that turns into another colour is the hidden label's.
    return [full, without](int x, int y) { return !IsInk(without.pixel(x, y), full.pixel(x, y)); };
}

Ink TestBoardPixels::labelInk(const QImage &full, Slot slot)
{
    QLabel *l = label(slot);
    // A glyph may overhang its advance by a few pixels.
    return InkIn(full, box(l).adjusted(-4, -4, 4, 4), inkOf(slot).colour, ownPixels(full, l));
}

void TestBoardPixels::checkDrawn(const QImage &full, Slot slot)
{
    QLabel *l = label(slot);
    if (!l->isVisible() || !hasVisibleCharacter(l->text()))
        return;
    const Ink ink = labelInk(full, slot);
    const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text().trimmed());
    const QString what = u"%1 \"%2\": %3 ink pixels, %4 px wide for an advance of %5"_s.arg(
        QString::fromLatin1(inkOf(slot).name), l->text(), QString::number(ink.count),
        QString::number(ink.bounds.width()), QString::number(advance));
    QVERIFY2(ink.count >= 30, qPrintable(what));
    // A lone "1" inks less than half its advance.
    QVERIFY2(ink.bounds.width() * 3 >= advance, qPrintable(what));
    // A bar placed under its fraction may reach past the caption's own advance, never past the
    // label's box.
    const int room = std::max(advance, l->width());
    QVERIFY2(ink.bounds.width() <= room + room / 10 + 8, qPrintable(what));
}

void TestBoardPixels::checkFractions(const QImage &full, const QString &what)
{
    for (const Fraction &f : Fractions) {
        QLabel *line = label(f.line);
        QLabel *num = label(f.numerator);
        QLabel *den = label(f.denominator);
        if (!line->isVisible() || !line->text().contains(u'－') || !num->isVisible() ||
            !den->isVisible() || !hasVisibleCharacter(num->text()) ||
            !hasVisibleCharacter(den->text()))
            continue;
        const QColor colour = inkOf(f.line).colour;
        const Bar bar = BarIn(full, box(line), colour, ownPixels(full, line));
        const Ink over = labelInk(full, f.numerator);
        const Ink under = labelInk(full, f.denominator);
        const QString where =
            u"%1, %2 \"%3\" over \"%4\": bar %5..%6, numerator %7..%8, denominator %9..%10"_s
                .arg(what, QString::fromLatin1(inkOf(f.line).name), num->text(), den->text())
                .arg(bar.left)
                .arg(bar.right)
                .arg(over.bounds.left())
                .arg(over.bounds.right())
                .arg(under.bounds.left())
                .arg(under.bounds.right());
        QVERIFY2(bar.found() && bar.length() >= 40, qPrintable(where));
        QVERIFY2(over.bounds.bottom() < bar.top, qPrintable(where));
        QVERIFY2(under.bounds.top() > bar.bottom, qPrintable(where));
        const double overOffset = over.centreX() - bar.centreX();
        const double underOffset = under.centreX() - bar.centreX();
        qInfo("fraction offset %+.1f / %+.1f px: %s", overOffset, underOffset, qPrintable(where));
        m_worstOffset = std::max({m_worstOffset, std::abs(overOffset), std::abs(underOffset),
                                  std::abs(overOffset - underOffset)});
        // Numerator, bar and denominator on one centre.
        QVERIFY2(std::abs(overOffset) <= 4, qPrintable(where));
        QVERIFY2(std::abs(underOffset) <= 4, qPrintable(where));
        QVERIFY2(std::abs(overOffset - underOffset) <= 4, qPrintable(where));
    }
}

void TestBoardPixels::startUpBoardIsDrawn_data()
{
    QTest::addColumn<int>("slot");
    for (const SlotInk &s : Slots)
        QTest::newRow(s.name) << int(s.slot);
}

void TestBoardPixels::startUpBoardIsDrawn()
{
    QFETCH(int, slot);
    QVERIFY(label(Slot(slot))->isVisible());
    const QImage full = shot();
    checkDrawn(full, Slot(slot));
    qInfo("%s: %d ink pixels", inkOf(Slot(slot)).name, labelInk(full, Slot(slot)).count);
}

void TestBoardPixels::startUpFractionsStandOverTheirBars()
{
    checkFractions(shot(), u"start-up"_s);
}

void TestBoardPixels::runOneQuestion()
{
    QTest::mouseClick(m_form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    // Pace 0: every wait is a turn of the event loop.
    for (int turns = 0; !m_form->drill().runs.idle() && turns < 100000; ++turns)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(m_form->drill().runs.idle());
}

void TestBoardPixels::finishedQuestionsAreDrawn_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("wholeAnswers");
    QTest::addColumn<bool>("fractionAnswers");
    // 反比例 / 比例定数 answers with a whole constant, 反比例 / 式 with a constant over χ.
    for (int option : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        QTest::addRow("Option1(%d)", option) << option << (option != 4) << (option != 3);
}

// Questions of one kind, one drill each, until every look of its answer has been seen: each
// new look (a fraction or not in the question and in the answer, either sign) is checked.
void TestBoardPixels::drillsOfOne(int option)
{
    QTest::mouseClick(m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(option)),
                      Qt::LeftButton);
    m_form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"0"_s);
    m_form->findChild<QComboBox *>(u"Combo2"_s)->setEditText(u"1"_s);
    m_form->findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    m_form->findChild<QCheckBox *>(u"Check2"_s)->setChecked(true);
}

void TestBoardPixels::finishedQuestionsAreDrawn()
{
    QFETCH(int, option);
    QFETCH(bool, wholeAnswers);
    QFETCH(bool, fractionAnswers);
    drillsOfOne(option);

    const Board &board = m_form->drill().board;
    QSet<int> seen;
    bool whole = false, fraction = false, negative = false, positive = false;
    for (int i = 0; i < 400; ++i) {
        runOneQuestion();
        const bool questionFraction = board.caption(Slot::Label2_0).contains(u'－');
        const bool answerFraction = board.caption(Slot::Label4_0).contains(u'－');
        const bool minus = board.caption(Slot::Label4_0).contains(u'-');
        (answerFraction ? fraction : whole) = true;
        (minus ? negative : positive) = true;
        const int look = (questionFraction ? 4 : 0) | (answerFraction ? 2 : 0) | (minus ? 1 : 0);
        if (seen.contains(look))
            continue;
        seen.insert(look);
        const QImage full = shot();
        QVERIFY(full.save(u"board-option%1-look%2-%3.png"_s.arg(option).arg(look).arg(
            QGuiApplication::platformName())));
        for (const SlotInk &s : Slots)
            checkDrawn(full, s.slot);
        checkFractions(full, u"Option1(%1)"_s.arg(option));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(whole, wholeAnswers);
    QCOMPARE(fraction, fractionAnswers);
    QVERIFY(negative);
    QVERIFY(positive);
}

void TestBoardPixels::questionNumberShowsWhole_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>(
        "fitted"); // drawn narrower or smaller to fit its box: 0 no, 1 yes, -1 either
    QTest::addColumn<bool>("legible"); // at least half as tall as at its own size
    QTest::newRow("1") << qint64(1) << 0 << true;
    QTest::newRow("10") << qint64(10) << 0 << true;
    QTest::newRow("100") << qint64(100) << -1 << true;
    QTest::newRow("1200") << qint64(1200) << 1 << true;
    QTest::newRow("12345") << qint64(12345) << 1 << true;
    QTest::newRow("the last the count can reach")
        << std::numeric_limits<qint64>::max() - 1 << 1 << false;
}

// 第N問 shows all its digits and its 問 for any count: a number too long for the label's box is
// drawn narrower and smaller, on the same baseline, never cut.
void TestBoardPixels::questionNumberShowsWhole()
{
    QFETCH(qint64, number);
    QFETCH(int, fitted);
    QFETCH(bool, legible);
    Board &board = m_form->drill().board;
    const QString caption = u"第"_s + wideDigits(number) + u"問"_s;
    board.setCaption(Slot::Label9, caption);
    showBoard();
    auto *number9 = static_cast<BoardLabel *>(label(Slot::Label9));
    const QFont drawn = number9->captionFont();
    if (fitted >= 0)
        QCOMPARE(drawn != number9->font(), fitted == 1);
    const QImage full = shot();
    const Ink ink = labelInk(full, Slot::Label9);
    const QRect inside = box(number9);
    // The caption's own ink, measured apart in the font it is drawn in.
    QImage alone(QFontMetrics(drawn).boundingRect(caption).size() + QSize(40, 40),
                 QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter painter(&alone);
    painter.setFont(drawn);
    painter.setPen(Blue);
    painter.drawText(QPointF(20, 20 + QFontMetrics(drawn).ascent()), caption);
    painter.end();
    const Ink whole = InkIn(alone, alone.rect(), Blue);
    const QString what = u"%1: ink %2..%3 in a box %4..%5, %6 px wide drawn alone"_s.arg(caption)
                             .arg(ink.bounds.left())
                             .arg(ink.bounds.right())
                             .arg(inside.left())
                             .arg(inside.right())
                             .arg(whole.bounds.width());
    QVERIFY2(ink.bounds.left() >= inside.left() && ink.bounds.right() < inside.right(),
             qPrintable(what));
    QVERIFY2(std::abs(ink.bounds.width() - whole.bounds.width()) <= 2, qPrintable(what));
    // Fitted, a number the class can reach still reads: at least half as tall.
    if (legible)
        QVERIFY2(ink.bounds.height() * 2 >= QFontMetrics(number9->font()).ascent(),
                 qPrintable(what));
}

// Every fitted number of one length is drawn in one font, whatever its digits' own advances: a
// font for each number would load the face's glyphs again at every question.
void TestBoardPixels::numbersOfOneLengthShareOneFont()
{
    Board &board = m_form->drill().board;
    auto *number9 = static_cast<BoardLabel *>(label(Slot::Label9));
    const std::vector<std::vector<qint64>> lengths = {{1000, 1111, 1200, 4444, 8888, 9999},
                                                      {10000, 11111, 12345, 88888, 99999}};
    for (const std::vector<qint64> &length : lengths) {
        std::optional<QFont> first;
        for (const qint64 n : length) {
            board.setCaption(Slot::Label9, u"第"_s + wideDigits(n) + u"問"_s);
            showBoard();
            const QFont drawn = number9->captionFont();
            QVERIFY2(drawn != number9->font(), qPrintable(QString::number(n)));
            if (!first)
                first = drawn;
            QVERIFY2(drawn == *first, qPrintable(u"%1: stretch %2, %3 px; the first of its length: "
                                                 u"stretch %4, %5 px"_s.arg(n)
                                                     .arg(drawn.stretch())
                                                     .arg(drawn.pixelSize())
                                                     .arg(first->stretch())
                                                     .arg(first->pixelSize())));
        }
    }
}

void TestBoardPixels::answerStandsClear_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("numerator"); // none: a whole answer
    QTest::addColumn<QString>("denominator");
    QTest::newRow("long prompt, negative fraction")
        << u"χ = -２０ のとき ・・・"_s << u" ｙ = -－"_s << u"１"_s << u"２"_s;
    QTest::newRow("long prompt, negative whole")
        << u"χ = -１６ のとき ・・・"_s << u" ｙ = -１０"_s << QString() << QString();
    QTest::newRow("short prompt, negative fraction")
        << u"χ = ２ のとき ・・・"_s << u" ｙ = -－"_s << u"１５"_s << u"４"_s;
    QTest::newRow("short prompt, fraction")
        << u"χ = ３ のとき ・・・"_s << u" ｙ = －"_s << u"２"_s << u"３"_s;
}

// The answer keeps clear of what stands before it: of the prompt, whose last dot a long prompt
// runs into the answer's Left, and, within its line, of its own ＝, which a fraction's sign,
// standing with its bar, would run into. The prompt is drawn whole.
void TestBoardPixels::answerStandsClear()
{
    QFETCH(QString, prompt);
    QFETCH(QString, answer);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    Board &board = m_form->drill().board;
    board.setCaption(Slot::Label3, prompt);
    board.setVisible(Slot::Label3, true);
    board.setCaption(Slot::Label4_0, answer);
    board.setVisible(Slot::Label4_0, true);
    // Where the drill stands an answer's fraction.
    const FractionLefts lefts = YAnswerLefts.of(answer.contains(u'-'));
    board.setLeft(Slot::Label4_1, lefts.numerator);
    board.setLeft(Slot::Label4_2, lefts.denominator);
    board.setCaption(Slot::Label4_1, numerator);
    board.setCaption(Slot::Label4_2, denominator);
    board.setVisible(Slot::Label4_1, !numerator.isEmpty());
    board.setVisible(Slot::Label4_2, !numerator.isEmpty());
    const QImage full = shot();

    // Drawn alone in a label's font, from a pen at x = 0: the columns of its ink.
    const auto alone = [](const QFont &font, const QString &text, int fromColumn = 0) {
        const QFontMetrics metrics(font);
        const int pad = metrics.height();
        QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height(),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(pad, 0, image.width(), image.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        painter.end();
        const Ink ink = InkIn(image, image.rect().adjusted(pad + fromColumn, 0, 0, 0), Qt::black);
        return ink.bounds.translated(-pad, 0);
    };
    QLabel *promptLabel = label(Slot::Label3);
    QLabel *line = label(Slot::Label4_0);
    const Ink promptInk = labelInk(full, Slot::Label3);
    const int promptWidth = alone(promptLabel->font(), prompt).width();
    QVERIFY2(std::abs(promptInk.bounds.width() - promptWidth) <= 2,
             qPrintable(u"the prompt's ink is %1 px wide, %2 px drawn alone"_s
                            .arg(promptInk.bounds.width())
                            .arg(promptWidth)));
    const Ink answerInk = labelInk(full, Slot::Label4_0);
    const int em = line->font().pixelSize();
    QVERIFY2(answerInk.bounds.left() - promptInk.bounds.right() >= em * 2 / 5,
             qPrintable(u"the answer's ink begins %1 px after the prompt's, an em is %2 px"_s
                            .arg(answerInk.bounds.left() - promptInk.bounds.right())
                            .arg(em)));
    if (!answer.contains(u'－'))
        return;
    // Between the ＝ and what follows it, the blank columns that the caption running on has.
    const qsizetype moved = answer.contains(u'-') ? answer.indexOf(u'-') : answer.indexOf(u'－');
    const QRect before = alone(line->font(), answer.left(moved));
    const QRect after = alone(line->font(), answer.left(moved + 1), before.right() + 1);
    const int blank = after.left() - before.right() - 1;
    QVERIFY(blank > 4);
    const QRect gap(box(line).left() + before.right() + 2, box(line).top(), blank - 2,
                    line->height());
    const Ink intruding = InkIn(full, gap, Red, ownPixels(full, line));
    QVERIFY2(intruding.count == 0,
             qPrintable(u"%1 ink pixels in the %2 blank columns after the ＝"_s.arg(intruding.count)
                            .arg(blank)));
}

void TestBoardPixels::fractionsShareOneCentre_data()
{
    QTest::addColumn<int>("option");
    for (const KindRow &kind : questionKinds())
        QTest::addRow("Option1(%d)", kind.option) << kind.option;
}

// Fifty boards with a fraction of each kind, each a question of its own: numerator, bar and
// denominator stand on one centre, whatever the numbers, their signs and their digits.
void TestBoardPixels::fractionsShareOneCentre()
{
    QFETCH(int, option);
    drillsOfOne(option);
    const Board &board = m_form->drill().board;
    m_worstOffset = 0;
    int boards = 0;
    for (int i = 0; i < 2000 && boards < 50; ++i) {
        runOneQuestion();
        if (!board.caption(Slot::Label2_0).contains(u'－') &&
            !board.caption(Slot::Label4_0).contains(u'－'))
            continue;
        ++boards;
        checkFractions(shot(), u"Option1(%1), board %2"_s.arg(option).arg(boards));
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("Option1(%d): %d boards with a fraction, centres at most %.1f px apart", option, boards,
          m_worstOffset);
    QCOMPARE(boards, 50);
}

void TestBoardPixels::captionsDrawAsAPlainLabelDoes_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("pt");
    QTest::addColumn<QStringList>("captions");
    // Reveal steps, the next question's first step, and captions that part early or late.
    QTest::newRow("prompt") << int(Slot::Label3) << 60.0
                            << QStringList{u"比例定数は ・"_s, u"比例定数は ・・ "_s,
                                           u"比例定数は ・・・"_s, u"比例定数は ・"_s};
    // Questions after questions: each step's caption seen before, then one not seen, in the
    // place of the one seen longest ago, and the steps again.
    QTest::newRow("prompts again")
        << int(Slot::Label3) << 60.0
        << QStringList{u"比例定数は ・"_s,    u"比例定数は ・・ "_s,  u"比例定数は ・・・"_s,
                       u"比例定数は ・"_s,    u"比例定数は ・・ "_s,  u"比例定数は ・・・"_s,
                       u"比例定数は"_s,       u"比例定数は ・・・"_s, u"比例定数は ・"_s,
                       u"比例定数は ・・ "_s, u"比例定数は ・・・"_s, u"比例定数は"_s};
    QTest::newRow("y prompt") << int(Slot::Label3) << 60.0
                              << QStringList{u"χ = -3 のとき ・"_s,
                                             u"χ = -3 のとき ・・"_s,
                                             u"χ = -3 のとき ・・・"_s,
                                             u"χ = 12 のとき ・"_s,
                                             u"χ = 1 のとき ・"_s,
                                             u""_s,
                                             u"χ = 1"_s};
    QTest::newRow("pair line") << int(Slot::Label2_0) << 60.0
                               << QStringList{u"χ= -2 のとき ｙ= 4 ・"_s,
                                              u"χ= -2 のとき ｙ= 4 ・・"_s,
                                              u"χ= -2 のとき ｙ= 4 ・・・"_s,
                                              u"χ= -20 のとき ｙ= -40 ・"_s};
    QTest::newRow("formula") << int(Slot::Label2_0) << 72.0
                             << QStringList{u"ｙ = -３χ"_s, u"ｙ = -３χ"_s, u"ｙ ="_s,
                                            u"ｙ = ４χ"_s};
    // The caption before last keeps its beginning, drawn in a picture that held another.
    QTest::newRow("formula after others")
        << int(Slot::Label2_0) << 72.0
        << QStringList{u"ｙ = -３χ"_s, u"χ = 1"_s, u"χ = 2"_s, u"ｙ = ４χ"_s, u"ｙ = ５χ"_s};
    // Outlines as large as a 4K screen's zoom draws them.
    QTest::newRow("formula, large")
        << int(Slot::Label2_0) << 120.0
        << QStringList{u"ｙ = ３χ"_s, u"ｙ = ４χ"_s, u"ｙ = ４２χ"_s, u"ｙ = ４χ"_s, u"ｙ ="_s};
    QTest::newRow("number") << int(Slot::Label9) << 36.0
                            << QStringList{u"第９問"_s,      u"第１０問"_s,       u"第１１問"_s,
                                           u"第１問"_s,      u"第１２３４５問"_s, u"第１２問"_s,
                                           u"第１２３４問"_s};
    QTest::newRow("answer") << int(Slot::Label4_0) << 72.0
                            << QStringList{u" ｙ = -２"_s, u" ｙ = -３"_s, u" ｙ = -１２"_s,
                                           u" ｙ = -１"_s, u" ｙ = ３"_s,  u"     ７"_s,
                                           u"    -７"_s};
}

// A caption drawn from a kept picture, in whole or from where it parts from the one before,
// is pixel for pixel what a new label beside it, of the same face and colours, draws at once.
void TestBoardPixels::captionsDrawAsAPlainLabelDoes()
{
    QFETCH(int, slot);
    QFETCH(QStringList, captions);
    QFETCH(double, pt);
    Board &board = m_form->drill().board;
    board.setFontPt(Slot(slot), pt);
    // Nothing stacked over the label: the fractions' labels lie over the two lines, について
    // over a long question line.
    const Slot over[] = {Slot::Label2_1, Slot::Label2_2, Slot::Label4_1, Slot::Label4_2,
                         Slot::Label8};
    for (Slot s : over)
        board.hide(s);
    QLabel *shown = label(Slot(slot));
    for (const QString &caption : captions) {
        board.setCaption(Slot(slot), caption);
        const QImage screen = shot().copy(box(shown));
        // A new label beside it, that draws at once what it is given.
        BoardLabel plain(caption, shown->parentWidget());
        plain.hide();
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setAutoFillBackground(true);
        plain.setAlignment(shown->alignment());
        plain.setFitsBox(boardLabelOf(Slot(slot)).sizing == Sizing::Fixed);
        plain.resize(shown->size());
        QImage reference(shown->size(), QImage::Format_RGB32);
        plain.render(&reference);
        QCOMPARE(screen.size(), reference.size());
        int differ = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x)
                differ += screen.pixel(x, y) != reference.pixel(x, y) ? 1 : 0;
        }
        QVERIFY2(differ == 0, qPrintable(u"\"%1\": %2 pixels differ"_s.arg(caption).arg(differ)));
    }
}

void TestBoardPixels::buttonFacesAreTheirBackColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("face");
    QTest::newRow("スタート") << u"Command1"_s << QColor(255, 128, 0);
    QTest::newRow("終了") << u"Command2"_s << QColor(128, 255, 255);
    QTest::newRow("停止／再開") << u"Command3"_s << QColor(255, 192, 128);
}

void TestBoardPixels::buttonFacesAreTheirBackColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, face);
    auto *button = m_form->findChild<QPushButton *>(name);
    const QRect r = box(button);
    // The centre, and a point of the face between the caption and the edge.
    // The centre, unless the caption covers it (the "／" of 停止／再開): then the face above
    // the caption; and a point between the caption and the side.
    const QPoint centre = name == u"Command3"_s ? QPoint(r.center().x(), r.top() + 6) : r.center();
    const QPoint side(r.left() + 6, r.center().y());
    // At rest: neither pressed nor focused (a click on スタート leaves the focus there).
    m_form->findChild<QWidget *>(u"Picture1"_s)->setFocus(Qt::TabFocusReason);
    const QImage rest = shot();
    QCOMPARE(QColor(rest.pixel(centre)), face);
    QCOMPARE(QColor(rest.pixel(side)), face);

    button->setDown(true);
    const QImage pressed = shot();
    button->setDown(false);
    QVERIFY(QColor(pressed.pixel(centre)) != face);

    button->setFocus(Qt::TabFocusReason);
    const QImage focused = shot();
    m_form->findChild<QWidget *>(u"Picture1"_s)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QColor(focused.pixel(centre)), face);
    int ring = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        ring += focused.pixel(x, r.top() + 3) != rest.pixel(x, r.top() + 3) ? 1 : 0;
    QVERIFY2(ring >= r.width() / 2, "the focused button looks as it does at rest");
}

void TestBoardPixels::comboBoxesTakeTheSystemColours()
{
    const QPalette system = QApplication::style()->standardPalette();
    const QImage full = shot();
    for (const QString &name : {u"Combo1"_s, u"Combo2"_s}) {
        auto *combo = m_form->findChild<QComboBox *>(name);
        QCOMPARE(combo->palette().color(QPalette::Button), system.color(QPalette::Button));
        QCOMPARE(combo->palette().color(QPalette::Base), system.color(QPalette::Base));
        // Nothing of the box is drawn in a shade of the form's green.
        // Inside its rounded corners.
        const QRect r = box(combo).adjusted(3, 3, -3, -3);
        int green = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = full.pixel(x, y);
                green += qGreen(p) > qRed(p) + 24 && qGreen(p) > qBlue(p) + 24 ? 1 : 0;
            }
        }
        QVERIFY2(green == 0, qPrintable(u"%1: %2 green pixels"_s.arg(name).arg(green)));
    }
}

QImage TestBoardPixels::numberShowing(const QString &name, const QString &number, bool typed,
                                      Ink *ink)
{
    auto *combo = m_form->findChild<QComboBox *>(name);
    QWidget *board = m_form->findChild<QWidget *>(u"Picture1"_s);
    if (typed) {
        combo->setFocus(Qt::TabFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), number);
        board->setFocus(Qt::TabFocusReason);
    } else {
        board->setFocus(Qt::TabFocusReason);
        combo->setEditText(number);
    }
    const QImage pixels = shot().copy(box(combo->lineEdit()));
    if (ink) {
        // The text's pixels, its small glyphs' grey edges too.
        *ink = Ink{};
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (qGray(pixels.pixel(x, y)) >= 160)
                    continue;
                ++ink->count;
                ink->bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return pixels;
}

void TestBoardPixels::numberBoxesShowTheirNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("whole"); // else its beginning
    QTest::newRow("count 10, typed") << u"Combo2"_s << u"10"_s << true << true;
    QTest::newRow("count 100") << u"Combo2"_s << u"100"_s << false << true;
    QTest::newRow("count 1234, typed") << u"Combo2"_s << u"1234"_s << true << true;
    QTest::newRow("count 12345, typed") << u"Combo2"_s << u"12345"_s << true << true;
    QTest::newRow("count 12345") << u"Combo2"_s << u"12345"_s << false << true;
    QTest::newRow("count 31415926, typed") << u"Combo2"_s << u"31415926"_s << true << true;
    QTest::newRow("count of 19 digits, typed")
        << u"Combo2"_s << u"9223372036854775807"_s << true << false;
    QTest::newRow("count of 19 digits")
        << u"Combo2"_s << u"9223372036854775807"_s << false << false;
    QTest::newRow("pace 0.125, typed") << u"Combo1"_s << u"0.125"_s << true << true;
    QTest::newRow("pace 10., typed") << u"Combo1"_s << u"10."_s << true << true;
}

// However long the number, a box shows it from its first digit, and whole where it can: a count
// box that shows only the last digits of 12345 reads as 345, a pace of 1.25 as .25.
void TestBoardPixels::numberBoxesShowTheirNumbers()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(bool, typed);
    QFETCH(bool, whole);
    auto *combo = m_form->findChild<QComboBox *>(name);
    // Another digit in place of one of its own.
    const auto with = [&](qsizetype at) {
        QString other = number;
        other[at] = other[at] == u'8' ? u'1' : u'8';
        return other;
    };
    Ink ink, firstAlone;
    const QImage shown = numberShowing(name, number, typed, &ink);
    QVERIFY(shown.save(u"number-%1-%2.png"_s.arg(name).arg(number.size())));
    // Its first digit is drawn, and drawn where it stands alone in the box, not cut at the left.
    QVERIFY2(numberShowing(name, with(0), typed) != shown, "the first digit is not shown");
    numberShowing(name, number.left(1), typed, &firstAlone);
    QVERIFY(ink.count > 0 && firstAlone.count > 0);
    QVERIFY2(
        std::abs(ink.bounds.left() - firstAlone.bounds.left()) <= 1,
        qPrintable(u"the text begins at %1, its first digit alone at %2"_s.arg(ink.bounds.left())
                       .arg(firstAlone.bounds.left())));
    if (!whole)
        return;
    // Its last digit is drawn too, and the whole text as wide as its font sets it.
    QVERIFY2(numberShowing(name, with(number.size() - 1), typed) != shown,
             "the last digit is not shown");
    numberShowing(name, number, typed);
    const int set = QFontMetrics(combo->lineEdit()->font()).tightBoundingRect(number).width();
    QVERIFY2(ink.bounds.width() >= set - 2,
             qPrintable(u"%1 px of ink of a text %2 px wide"_s.arg(ink.bounds.width()).arg(set)));
}

void TestBoardPixels::paceListOpensOnItsText()
{
    auto *combo1 = m_form->findChild<QComboBox *>(u"Combo1"_s);
    QCOMPARE(combo1->currentText(), u"1.0"_s);
    QCOMPARE(combo1->currentIndex(), 3);
    combo1->setFocus();
    QTest::keyClick(combo1, Qt::Key_Down);
    QCOMPARE(combo1->currentText(), u"1.5"_s);
    combo1->setCurrentIndex(3);
    QCOMPARE(m_form->findChild<QComboBox *>(u"Combo2"_s)->currentText(), u"10"_s);
}

// The frame shows the caption alone, with nothing of the application's name appended.
void TestBoardPixels::titleIsTheCaption()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("the frame's title is read from the X server");
    QProcess xprop;
    xprop.start(u"xprop"_s,
                {u"-id"_s, QString::number(m_form->windowHandle()->winId()), u"_NET_WM_NAME"_s});
    QVERIFY(xprop.waitForFinished());
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
             u"_NET_WM_NAME(UTF8_STRING) = \"比例と反比例　by Mirabo\""_s);
}

// On X11 the window's buffer is made as the window is built, at its size, so that its memory can
// be taken while the controls are: the first paint must draw into that buffer, not a new one.
void TestBoardPixels::firstFrameIsDrawnInTheEarlyBuffer()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("only the X11 buffer is there before the first paint");
    const auto form = ProgramWindow();
    QBackingStore *store = form->backingStore();
    QVERIFY(store);
    QCOMPARE(store->size(), form->size());
    const auto *early = dynamic_cast<const QImage *>(store->paintDevice());
    QVERIFY(early);
    const uchar *bits = early->constBits();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    const auto *drawn = dynamic_cast<const QImage *>(store->paintDevice());
    QVERIFY(drawn);
    QCOMPARE(drawn->constBits(), bits);
    QCOMPARE(drawn->size(), form->size());
}

LUMINADO_WINDOW_TEST_MAIN(TestBoardPixels)

#include "tst_boardpixels.moc"
