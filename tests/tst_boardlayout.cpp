// The board's fractions as the screen and paper stand them, from the one board layout, for the
// boards that the drill's own runs of every kind leave.
#include "core/board.h"
#include "print/paperboard.h"
#include "print/sheetquestions.h"
#include "run/questionkind.h"
#include "typeset/boardlayout.h"
#include "typeset/face.h"
#include "typeset/ink.h"
#include "window/boardlabel.h"
#include "window/boardview.h"

#include <QFrame>
#include <QTest>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The middles of a fraction's parts' ink, in board pixels.
struct Centres {
    qreal numerator = 0;
    qreal bar = 0;
    qreal denominator = 0;
};

// The middle of a label's caption's ink, drawn where the label draws it.
qreal captionCentre(const BoardLabel *label, bool centredInBox)
{
    const qreal ink = inkCentreOf(label->font(), label->text());
    qreal left = 0;
    if (const auto centre = label->inkCentre())
        left = std::round(*centre - ink);
    else if (centredInBox)
        left = std::round(label->width() / 2.0 - ink);
    return label->x() + left + ink;
}

// The screen's fraction of a line, where its bar stands under the parts.
std::optional<Centres> screenFraction(const BoardView &view, Slot line, Slot numerator,
                                      Slot denominator)
{
    const BoardLabel *bar = view.label(line);
    if (!bar->barCentre())
        return std::nullopt;
    return Centres{captionCentre(view.label(numerator), true),
                   bar->x() + barLeft(bar->font(), *bar->barCentre()) +
                       inkCentreOf(bar->font(), QString(FractionBar)),
                   captionCentre(view.label(denominator), false)};
}

// A fraction whose parts do not stand on its bar, in words; empty where they do.
QString offBar(const QString &medium, const QString &caption, const Centres &c)
{
    for (const auto &[part, centre] :
         {std::pair(u"numerator"_s, c.numerator), std::pair(u"denominator"_s, c.denominator)})
        if (std::abs(centre - c.bar) > 0.5)
            return u"%1, %2: the %3 at %4, the bar at %5"_s.arg(
                medium, caption, part, QString::number(centre), QString::number(c.bar));
    return {};
}

// Where paper stands a fraction's parts otherwise than the screen does, in words; empty where it
// stands them alike. A bar that paper widens over a wide part may instead stand right of the
// screen's, by no more than it grows at either end, its parts on it, to keep its sign clear of
// what comes before it.
QString unlikeScreen(const QString &caption, const Centres &screen, const Centres &paper,
                     qreal grown)
{
    const auto alike = [&] {
        for (const auto &[part, on, off] :
             {std::tuple(u"numerator"_s, screen.numerator, paper.numerator),
              std::tuple(u"bar"_s, screen.bar, paper.bar),
              std::tuple(u"denominator"_s, screen.denominator, paper.denominator)})
            if (std::abs(off - on) > 0.5)
                return u"%1: the %2 at %3 on the screen, at %4 on paper"_s.arg(
                    caption, part, QString::number(on), QString::number(off));
        return QString();
    };
    const QString unlike = alike();
    if (unlike.isEmpty() || grown <= 0.5)
        return unlike;
    const qreal moved = paper.bar - screen.bar;
    if (moved < -0.5 || moved > grown + 0.5)
        return u"%1, its bar grown by %2"_s.arg(unlike, QString::number(grown));
    return offBar(u"paper"_s, caption, paper);
}

} // namespace

class TestBoardLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fractionsStandAlikeOnScreenAndPaper_data();
    void fractionsStandAlikeOnScreenAndPaper();
    void measuresFollowTheWholeFont_data();
    void measuresFollowTheWholeFont();
    void layoutFollowsScaleAndFace_data();
    void layoutFollowsScaleAndFace();
};

void TestBoardLayout::fractionsStandAlikeOnScreenAndPaper_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("seed");
    for (const KindRow &kind : questionKinds())
        for (const int seed : {7, 2027})
            QTest::addRow("%s seed %d", kind.name.toLatin1().constData(), seed)
                << kind.option << seed;
}

void TestBoardLayout::fractionsStandAlikeOnScreenAndPaper()
{
    QFETCH(int, option);
    QFETCH(int, seed);
    // The screen's board at 1x, in an area of the board's own size, shown each board as the
    // drill's run of the kind left it; paper's board drawn from the same slots.
    QFrame frame;
    frame.setFrameShape(QFrame::NoFrame);
    frame.resize(BoardSize.toSize());
    Board board;
    BoardView view(board, &frame);
    for (const BoardPicture &picture : sheetQuestions(option, 20, uint32_t(seed))) {
        for (int i = 0; i < SlotCount; ++i) {
            const SlotState &s = picture[std::size_t(i)];
            board.setFontPt(Slot(i), s.fontPt);
            board.setLeft(Slot(i), s.left);
            board.setTop(Slot(i), s.top);
            board.setCaption(Slot(i), s.caption);
            board.setVisible(Slot(i), s.visible);
        }
        view.zoom(1);
        const PaperBoard paper(picture, true);
        const QString caption = picture[std::size_t(Slot::Label2_0)].caption + u" / "_s +
                                picture[std::size_t(Slot::Label4_0)].caption;
        // Both media stack the same fractions.
        std::vector<Centres> screen;
        std::vector<bool> moved;
        std::vector<Slot> lines;
        for (const auto &[line, over, under] :
             {std::tuple(Slot::Label2_0, Slot::Label2_1, Slot::Label2_2),
              std::tuple(Slot::Label4_0, Slot::Label4_1, Slot::Label4_2)})
            if (const auto centres = screenFraction(view, line, over, under)) {
                screen.push_back(*centres);
                moved.push_back(view.label(over)->inkCentre().has_value());
                lines.push_back(line);
            }
        QVERIFY2(paper.fractions().size() == screen.size(), qPrintable(caption));
        for (std::size_t k = 0; k < screen.size(); ++k) {
            // The screen stands the parts on the bar where it moves them; where it leaves them in
            // their places, they stand within a few pixels of each other and the bar midway
            // between them.
            const Centres &c = screen[k];
            if (moved[k]) {
                const QString screenOff = offBar(u"screen"_s, caption, c);
                QVERIFY2(screenOff.isEmpty(), qPrintable(screenOff));
            } else {
                QVERIFY2(std::abs(c.numerator - c.denominator) < 4, qPrintable(caption));
                QVERIFY2(std::abs(c.bar - (c.numerator + c.denominator) / 2) <= 0.5,
                         qPrintable(caption));
            }
            // Paper stands every part where the screen does.
            const PaperBoard::Fraction &on = paper.fractions()[k];
            // At 1x the screen's line is drawn in paper's font.
            const QFont &barFont = view.label(lines[k])->font();
            const qreal grown =
                (on.bar.width() - inkBoxOf(barFont, QString(FractionBar)).width()) / 2;
            const QString unlike = unlikeScreen(
                caption, c, {on.numeratorCentre, on.barCentre, on.denominatorCentre}, grown);
            QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
        }
    }
}

void TestBoardLayout::measuresFollowTheWholeFont_data()
{
    QTest::addColumn<int>("stretch");
    QTest::addColumn<QString>("caption");
    // A question number's font is drawn narrower to fit its box, at the size it was: its
    // measures are not the wide one's.
    QTest::newRow("narrowest") << 60 << u"１２３４"_s;
    QTest::newRow("narrower") << 80 << u"１２３４"_s;
    QTest::newRow("a bar") << 60 << QString(FractionBar);
}

void TestBoardLayout::measuresFollowTheWholeFont()
{
    QFETCH(int, stretch);
    QFETCH(QString, caption);
    const QFont wide = boardFace(96);
    QFont narrow = wide;
    narrow.setStretch(stretch);
    // The wide font measured first, so that a measure kept for its size and text alone would be
    // handed to the narrow one.
    const qreal wideCentre = inkCentreOf(wide, caption);
    const QRectF wideBox = inkBoxOf(wide, caption);
    const qreal narrowCentre = inkCentreOf(narrow, caption);
    const QRectF narrowBox = inkBoxOf(narrow, caption);
    const qreal scale = stretch / 100.0;
    // Narrowed about the pen's start, within a pixel or two of hinting.
    QVERIFY2(std::abs(narrowCentre - wideCentre * scale) <= 2,
             qPrintable(u"%1 against %2"_s.arg(narrowCentre).arg(wideCentre)));
    QVERIFY2(std::abs(narrowBox.width() - wideBox.width() * scale) <= 3,
             qPrintable(u"%1 against %2"_s.arg(narrowBox.width()).arg(wideBox.width())));
    // Asked again, each keeps its own.
    QCOMPARE(inkCentreOf(wide, caption), wideCentre);
    QCOMPARE(inkCentreOf(narrow, caption), narrowCentre);
}

void TestBoardLayout::layoutFollowsScaleAndFace_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("stretch");
    // The variant's widths of captions and its places, to the plain one's.
    QTest::addColumn<qreal>("widths");
    QTest::addColumn<qreal>("places");
    QTest::newRow("twice the scale") << 2.0 << 100 << 2.0 << 2.0;
    QTest::newRow("a zoom of 1.5") << 1.5 << 100 << 1.5 << 1.5;
    QTest::newRow("a narrower face") << 1.0 << 60 << 0.6 << 1.0;
}

void TestBoardLayout::layoutFollowsScaleAndFace()
{
    QFETCH(qreal, scale);
    QFETCH(int, stretch);
    QFETCH(qreal, widths);
    QFETCH(qreal, places);
    // The board as the window opens it: a formula with its fraction, the prompt, the answer.
    const BoardText text{
        {{u"ｙ = -－χ "_s, 192, 48, true, 72, {}},
         {u"１"_s, 360, 0, true, 72, NumeratorSize},
         {u"３"_s, 408, 96, true, 72, {}}},
        {{u"ｙ =-－χ"_s, 688, 232, true, 72, {}},
         {u"１"_s, 832, 184, true, 72, NumeratorSize},
         {u"２"_s, 880, 280, true, 72, {}}},
        {u"比例定数は　・・・"_s, 32, 248, true, 60, {}},
        {u"について"_s, 616, 72, true, 60, {}},
        {u"第１０問"_s, 8, 8, true, 36, QSize(169, 57)},
    };
    const BoardMedium plain{Medium::Screen, boardFace(0), 1, int(BoardSize.width())};
    QFont face = boardFace(0);
    face.setStretch(stretch);
    const BoardMedium variant{Medium::Screen, face, scale, int(BoardSize.width() * scale)};
    // The plain layout first, so that one kept for too little of what it was measured from
    // would be handed to the variant.
    const BoardPlaces first = layOutBoard(text, plain);
    const BoardPlaces other = layOutBoard(text, variant);
    const auto near = [](qreal value, qreal wanted) { return std::abs(value - wanted) <= 3; };
    for (const auto &[what, of, against, ratio] :
         {std::tuple("the prompt's width", other.prompt.box.width(), first.prompt.box.width(),
                     widths),
          std::tuple("the answer's numerator", other.answer.numerator.box.left(),
                     first.answer.numerator.box.left(), places),
          std::tuple("the question number's box", other.number.box.width(),
                     first.number.box.width(), places)})
        QVERIFY2(
            near(of, against * ratio),
            qPrintable(
                u"%1: %2 against %3 at 1x"_s.arg(QString::fromLatin1(what)).arg(of).arg(against)));
    // Asked again, each keeps its own.
    QCOMPARE(layOutBoard(text, plain).prompt.box, first.prompt.box);
    QCOMPARE(layOutBoard(text, variant).prompt.box, other.prompt.box);
}

QTEST_MAIN(TestBoardLayout)
#include "tst_boardlayout.moc"
