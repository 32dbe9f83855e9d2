// The worksheet: its questions are those of a drill run with the same seed, and its PDF holds
// them as text in the board's face, laid out within the margins with fractions on their bars.
#include "print/worksheet.h"
#include "rig.h"
#include "run/drillrun.h"
#include "run/questionkind.h"
#include "tables/inversetables.h"
#include "typeset/face.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Each question's board as a drill run shows it when the question ends: before the next
// question's number is written, or as the run ends. Read from the board's own changes, on the
// test's clock at the pace of 1 s.
std::vector<BoardPicture> drillBoards(int option, int count, uint64_t seed)
{
    Rig rig;
    SeededRandom random(seed);
    rig.fallback = [&random] { return random(); };
    rig.controls.option = option;
    rig.controls.combo2 = QString::number(count);
    rig.controls.check1 = 1;
    fillInverseTables(rig.drill);
    std::vector<BoardPicture> boards;
    BoardPicture current;
    bool asking = false;
    QObject::connect(&rig.drill.board, &Board::changed, [&](Slot slot) {
        if (slot == Slot::Label9) {
            if (asking)
                boards.push_back(current);
            asking = true;
            return;
        }
        for (int i = 0; i < SlotCount; ++i)
            current[std::size_t(i)] = rig.drill.board[Slot(i)];
    });
    rig.drill.runs.push(drillRun(rig.drill));
    rig.clock.runUntilIdle();
    if (!rig.drill.runs.idle())
        return {};
    boards.push_back(current);
    return boards;
}

void compareBoards(const BoardPicture &sheet, const BoardPicture &drill, int question)
{
    for (int i = 0; i < SlotCount; ++i) {
        const SlotState &a = sheet[std::size_t(i)];
        const SlotState &b = drill[std::size_t(i)];
        const QByteArray where = QByteArray("question ") + QByteArray::number(question + 1) +
                                 QByteArray(", ") + slotName(Slot(i)).toLatin1();
        QVERIFY2(a.visible == b.visible, where.constData());
        QVERIFY2(a.left == b.left && a.top == b.top && a.fontPt == b.fontPt, where.constData());
        // A hidden slot keeps a caption that no one sees.
        if (b.visible)
            QVERIFY2(a.caption == b.caption, qPrintable(QString::fromLatin1(where) + u": "_s +
                                                        a.caption + u" against "_s + b.caption));
    }
}

// Runs a program to its end and returns its standard output. A failure comes back in the same
// string, marked by "!failed" at its start, so callers test for that prefix before they use the
// text.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A wait that returns false covers a program that never started as well as one still running
    // after 60 seconds. The exit code means something only after a normal exit, so it is tested
    // last.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"!failed: "_s + program + u' ' + args.join(u' ') +
               QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives an empty string when the program is not on the path, which the tests check first so that
// they can name the missing package.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Text as pdftotext gives it in the order it was drawn, with every blank left out: it breaks
// lines where it likes.
QString squeezed(QString text)
{
    // Page text and expected captions both pass through here, so they are compared on the same
    // terms wherever the line breaks fall.
    return text.remove(QRegularExpression(u"\\s+"_s));
}

// A slot counts as showing only when it is visible and its caption holds more than blanks; a
// visible but blank slot leaves nothing to look for on paper.
bool showing(const BoardPicture &b, Slot s)
{
    return b[std::size_t(s)].visible && !b[std::size_t(s)].caption.trimmed().isEmpty();
}

// The captions a question shows, the answer's apart, longest first.
QStringList captions(const BoardPicture &b, bool answer)
{
    QStringList texts;
    for (int i = 0; i < SlotCount; ++i) {
        const Slot s = Slot(i);
        // These three slots make up the answer. Comparing the flag with the argument picks either
        // just them or all the others, so the two calls for one question never return the same
        // slot twice.
        const bool isAnswer = s == Slot::Label4_0 || s == Slot::Label4_1 || s == Slot::Label4_2;
        if (isAnswer == answer && showing(b, s))
            texts << squeezed(b[std::size_t(i)].caption);
    }
    // Order matters to takeOut: from "１２１", taking "１２" and then "１" leaves nothing, while taking
    // "１" first leaves "２１", in which "１２" is no longer found.
    std::sort(texts.begin(), texts.end(),
              [](const QString &x, const QString &y) { return x.size() > y.size(); });
    return texts;
}

// Takes one occurrence of each piece out of the text; false when one is missing.
bool takeOut(QString &text, const QStringList &pieces, QString *missing)
{
    // Each piece removes only its first occurrence, so a text that stands twice on a page has to
    // be listed twice. The text is changed in place, and what is left at the end is what no piece
    // accounted for.
    for (const QString &piece : pieces) {
        const qsizetype at = text.indexOf(piece);
        if (at < 0) {
            *missing = piece;
            return false;
        }
        text.remove(at, piece.size());
    }
    return true;
}

// Writes the sheet's PDF to the file; false when it could not.
bool writePdf(const Worksheet &sheet, const QString &path)
{
    QFile file(path);
    // The file is closed as it goes out of scope, so the PDF is complete on disk before an outside
    // tool opens it.
    return file.open(QIODevice::WriteOnly) && sheet.writePdf(file);
}

const KindRow *kindNamed(const QByteArray &name)
{
    return kindNamed(QString::fromLatin1(name));
}

} // namespace

class TestWorksheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsAreTheDrillRunsOfTheSameSeed_data();
    void questionsAreTheDrillRunsOfTheSameSeed();
    void pagesHoldTheQuestionsAndTheAnswersApart_data();
    void pagesHoldTheQuestionsAndTheAnswersApart();
    void pagesKeepInkInsideMarginsAndBoxesAndFractionsOnBars_data();
    void pagesKeepInkInsideMarginsAndBoxesAndFractionsOnBars();
    void answersStandClearOfTheInkBeforeThemWithinTheirBoards_data();
    void answersStandClearOfTheInkBeforeThemWithinTheirBoards();
    void questionPagesAreFilledEvenly_data();
    void questionPagesAreFilledEvenly();
    void theListOfAnswersReadsInOrderOnFewPages_data();
    void theListOfAnswersReadsInOrderOnFewPages();
    void typeAndAnswerBoxesAreNoSmallerThanOnA4_data();
    void typeAndAnswerBoxesAreNoSmallerThanOnA4();
    void everyAnswerBoxIsRoomyAndClearInItsFrame_data();
    void everyAnswerBoxIsRoomyAndClearInItsFrame();
    void chosenPagesAreThoseOfTheWholeSheet_data();
    void chosenPagesAreThoseOfTheWholeSheet();
};

void TestWorksheet::questionsAreTheDrillRunsOfTheSameSeed_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<uint>("seed");
    for (const KindRow &kind : questionKinds()) {
        for (const uint seed : {1u, 4242u, 999999u}) {
            const QByteArray name = kind.name.toLatin1();
            QTest::addRow("%s, seed %u", name.constData(), seed) << name << seed;
        }
    }
}

void TestWorksheet::questionsAreTheDrillRunsOfTheSameSeed()
{
    QFETCH(QByteArray, kind);
    QFETCH(uint, seed);
    WorksheetSettings settings;
    settings.kind = kindNamed(kind);
    settings.count = 24;
    settings.seed = seed;
    const Worksheet sheet(settings);
    const std::vector<BoardPicture> drill = drillBoards(settings.kind->option, 24, seed);
    QCOMPARE(sheet.questions().size(), std::size_t(24));
    QCOMPARE(drill.size(), std::size_t(24));
    for (int i = 0; i < 24; ++i) {
        const BoardPicture &q = sheet.questions()[std::size_t(i)];
        QCOMPARE(q[std::size_t(Slot::Label9)].caption, u"第"_s + wideDigits(i + 1) + u"問"_s);
        // Every question ends with its answer shown.
        QVERIFY(!q[std::size_t(Slot::Label4_0)].caption.trimmed().isEmpty());
        compareBoards(q, drill[std::size_t(i)], i);
        if (QTest::currentTestFailed())
            return;
    }
    // Another seed, another sheet.
    settings.seed = seed + 1;
    const Worksheet other(settings);
    bool differs = false;
    for (int i = 0; i < 24; ++i)
        differs |= other.questions()[std::size_t(i)][std::size_t(Slot::Label2_0)].caption !=
                       sheet.questions()[std::size_t(i)][std::size_t(Slot::Label2_0)].caption ||
                   other.questions()[std::size_t(i)][std::size_t(Slot::Label3)].caption !=
                       sheet.questions()[std::size_t(i)][std::size_t(Slot::Label3)].caption;
    QVERIFY(differs);
}

void TestWorksheet::pagesHoldTheQuestionsAndTheAnswersApart_data()
{
    QTest::addColumn<QByteArray>("kind");
    for (const KindRow &kind : questionKinds())
        QTest::newRow(kind.name.toLatin1().constData()) << kind.name.toLatin1();
}

void TestWorksheet::pagesHoldTheQuestionsAndTheAnswersApart()
{
    QFETCH(QByteArray, kind);
    QVERIFY2(!tool(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    WorksheetSettings settings;
    settings.kind = kindNamed(kind);
    settings.count = 30;
    settings.seed = 31;
    const Worksheet sheet(settings);
    QVERIFY(writePdf(sheet, path));
    // The face is in the file: the sheet prints the same on a machine without it.
    const QString fonts = run(tool(u"pdffonts"_s), {path});
    QVERIFY2(fonts.contains(u"IPAPGothic"_s), qPrintable(fonts));
    for (const QString &line : fonts.split(u'\n').mid(2)) {
        if (!line.trimmed().isEmpty())
            QVERIFY2(line.contains(u" yes "_s), qPrintable(u"not embedded: "_s + line));
    }

    QVERIFY(sheet.firstAnswerPage() < sheet.pageCount());
    for (int page = 0; page < sheet.pageCount(); ++page) {
        const QString number = QString::number(page + 1);
        QString text = squeezed(
            run(tool(u"pdftotext"_s), {u"-raw"_s, u"-f"_s, number, u"-l"_s, number, path, u"-"_s}));
        QVERIFY2(!text.startsWith(u"!failed"_s), qPrintable(text));
        const bool answers = page >= sheet.firstAnswerPage();
        // What the page holds besides the questions: header and footer.
        // Each part numbers its own pages.
        QString folio =
            QString::number(page + 1) + u"/"_s + QString::number(sheet.questionPageCount());
        if (answers)
            folio = u"解答"_s + QString::number(page - sheet.firstAnswerPage() + 1) + u"/"_s +
                    QString::number(sheet.answerPageCount());
        QStringList furniture{folio, u"プリント番号31"_s};
        furniture << (answers ? u"解答"_s : QString()) + settings.kind->japanese.toString();
        if (page == 0)
            furniture << settings.kind->japanese.toString() << u"全３０問"_s << u"名前"_s << u"組"_s
                      << u"番"_s << u"日付"_s;
        if (page == sheet.firstAnswerPage())
            furniture << u"解答"_s + settings.kind->japanese.toString() << u"プリント番号31"_s;
        // The page's questions, and on an answer page their answers; the longest texts are
        // taken out first, so that a short one ("１") is not taken out of a longer one.
        int held = 0;
        QStringList pieces = furniture;
        for (const Worksheet::Place &place : sheet.places()) {
            if (place.page != page)
                continue;
            QCOMPARE(place.answer, answers);
            ++held;
            const BoardPicture &q = sheet.questions()[std::size_t(place.question)];
            pieces << captions(q, false);
            if (answers)
                pieces << captions(q, true);
        }
        QVERIFY(held > 0);
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const QString &x, const QString &y) { return x.size() > y.size(); });
        pieces.removeAll(QString());
        QString missing;
        QVERIFY2(takeOut(text, pieces, &missing),
                 qPrintable(u"page "_s + number + u": no "_s + missing));
        // Nothing else: on a question page, no answer.
        QVERIFY2(text.isEmpty(), qPrintable(u"page "_s + number + u" also holds: "_s + text));
    }
    // Every question on each sheet once.
    std::vector<int> seen(30, 0);
    for (const Worksheet::Place &place : sheet.places())
        seen[std::size_t(place.question)] += 1;
    QCOMPARE(seen, std::vector<int>(30, 2));
}

void TestWorksheet::pagesKeepInkInsideMarginsAndBoxesAndFractionsOnBars_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<AnswerSheet>("answers");
    for (const Paper paper : {Paper::A4, Paper::B4, Paper::B5, Paper::A3}) {
        for (const KindRow &kind : questionKinds()) {
            const QByteArray name = kind.name.toLatin1();
            QTest::addRow("%s, %s", name.constData(), paperName(paper).toLatin1().constData())
                << name << paper << AnswerSheet::Full;
        }
    }
    // The list of answers, on the narrowest paper and the widest.
    for (const Paper paper : {Paper::B5, Paper::A3}) {
        for (const KindRow &kind : questionKinds()) {
            const QByteArray name = kind.name.toLatin1();
            QTest::addRow("%s, %s, the list of answers", name.constData(),
                          paperName(paper).toLatin1().constData())
                << name << paper << AnswerSheet::Compact;
        }
    }
}

void TestWorksheet::pagesKeepInkInsideMarginsAndBoxesAndFractionsOnBars()
{
    QFETCH(QByteArray, kind);
    QFETCH(Paper, paper);
    QFETCH(AnswerSheet, answers);
    QVERIFY2(!tool(u"pdftoppm"_s).isEmpty(), "pdftoppm (poppler-utils) is needed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    WorksheetSettings settings;
    settings.kind = kindNamed(kind);
    settings.count = 30;
    settings.paper = paper;
    settings.answers = answers;
    // A sheet with stacked fractions: in the f kinds one formula serves the whole run, and a
    // whole constant of 比例 gives whole answers only.
    const auto stacked = [](const Worksheet &sheet) {
        return std::any_of(sheet.places().begin(), sheet.places().end(),
                           [&](const auto &p) { return !sheet.boardAt(p).fractions().empty(); });
    };
    settings.seed = 5;
    std::optional<Worksheet> built(std::in_place, settings);
    while (!stacked(*built) && settings.seed < 50) {
        ++settings.seed;
        built.emplace(settings);
    }
    const Worksheet &sheet = *built;
    QVERIFY(writePdf(sheet, path));
    constexpr int Dpi = 150;
    const QString out = run(tool(u"pdftoppm"_s), {u"-r"_s, QString::number(Dpi), u"-gray"_s, path,
                                                  dir.filePath(u"page"_s)});
    QVERIFY2(!out.startsWith(u"!failed"_s), qPrintable(out));
    const qreal px = Dpi / 72.0; // pixels a point
    const qreal halfMm = Dpi / 25.4 / 2;
    const auto pixels = [px](const QRectF &points) {
        return QRectF(points.topLeft() * px, points.size() * px);
    };
    const auto inked = [](const QImage &image, int x, int y) {
        return image.constScanLine(y)[x] < 160;
    };
    int fractions = 0;
    for (int page = 0; page < sheet.pageCount(); ++page) {
        const int digits = sheet.pageCount() >= 10 ? 2 : 1;
        const QImage image =
            QImage(dir.filePath(u"page-%1.pgm"_s.arg(page + 1, digits, 10, QChar(u'0'))))
                .convertToFormat(QImage::Format_Grayscale8);
        QVERIFY2(!image.isNull(), "page rendered");
        const QRect margins = pixels(QRectF(QPointF(Worksheet::Margin, Worksheet::Margin),
                                            sheet.pageLayout().fullRectPoints().size() -
                                                QSizeF(2, 2) * Worksheet::Margin))
                                  .toAlignedRect();
        std::vector<QRectF> boxes;
        // A question's number stands on its frame's edge, reaching out of it.
        std::vector<QRectF> questions;
        for (const Worksheet::Place &place : sheet.places()) {
            if (place.page != page)
                continue;
            boxes.push_back(pixels(place.box).adjusted(-1, -1, 1, 1));
            questions.push_back(boxes.back());
            questions.push_back(pixels(place.number).adjusted(-1, -1, 1, 1));
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                QVERIFY2(!boxes[a].intersects(boxes[b]), "two questions' boxes overlap");
        }
        // The header's and footer's bands: everything between them is inside some question.
        const qreal headerBottom = boxes.front().top() - 1;
        const qreal footerTop = boxes.back().bottom() + 1;
        QString stray;
        for (int y = 0; y < image.height() && stray.isEmpty(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(image, x, y))
                    continue;
                const auto at = [&] {
                    return u" at %1, %2 on page %3"_s.arg(x).arg(y).arg(page + 1);
                };
                if (!margins.contains(x, y)) {
                    stray = u"ink in the margin"_s + at();
                    break;
                }
                if (y <= headerBottom || y >= footerTop)
                    continue;
                if (std::none_of(questions.begin(), questions.end(),
                                 [&](const QRectF &r) { return r.contains(x + 0.5, y + 0.5); })) {
                    stray = u"ink outside every question"_s + at();
                    break;
                }
            }
        }
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        // Each stacked fraction: the middles of the numerator's, the bar's and the
        // denominator's ink within half a millimetre.
        // The columns of ink in an area, first to last; none is empty.
        const auto ink = [&](const QRectF &area) -> std::pair<int, int> {
            const QRect r = area.adjusted(-1, -1, 1, 1).toAlignedRect() & image.rect();
            int first = -1, last = -1;
            for (int x = r.left(); x <= r.right(); ++x) {
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    if (inked(image, x, y)) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            }
            return {first, last};
        };
        const auto middle = [](std::pair<int, int> columns) {
            return columns.first < 0 ? qQNaN() : (columns.first + columns.second + 1) / 2.0;
        };
        for (const Worksheet::Place &place : sheet.places()) {
            if (place.page != page)
                continue;
            const PaperBoard board = sheet.boardAt(place);
            const qreal scale = place.board.width() / PaperBoard::Size.width();
            const auto onPage = [&](const QRectF &r) {
                return pixels(
                    QRectF(place.board.topLeft() + r.topLeft() * scale, r.size() * scale));
            };
            for (const PaperBoard::Fraction &f : board.fractions()) {
                const auto barInk = ink(onPage(f.bar));
                const auto overInk = ink(onPage(f.numerator));
                const auto underInk = ink(onPage(f.denominator));
                const qreal bar = middle(barInk);
                const qreal over = middle(overInk);
                const qreal under = middle(underInk);
                QVERIFY2(!std::isnan(bar) && !std::isnan(over) && !std::isnan(under),
                         "a fraction's part has no ink");
                QVERIFY2(
                    std::abs(over - bar) <= halfMm,
                    qPrintable(u"question %1: numerator %2 px off its bar"_s.arg(place.question + 1)
                                   .arg(over - bar)));
                QVERIFY2(std::abs(under - bar) <= halfMm,
                         qPrintable(
                             u"question %1: denominator %2 px off its bar"_s.arg(place.question + 1)
                                 .arg(under - bar)));
                // The bar reaches over the whole of both.
                const int span = barInk.second - barInk.first;
                QVERIFY2(
                    span >= overInk.second - overInk.first &&
                        span >= underInk.second - underInk.first,
                    qPrintable(u"question %1: the bar is narrower than its fraction: %2 %3 %4"_s
                                   .arg(place.question + 1)
                                   .arg(span)
                                   .arg(overInk.second - overInk.first)
                                   .arg(underInk.second - underInk.first)));
                ++fractions;
            }
        }
    }
    QVERIFY(fractions > 0);
}

void TestWorksheet::answersStandClearOfTheInkBeforeThemWithinTheirBoards_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("negativeFractions");
    for (const KindRow &kind : questionKinds()) {
        const QByteArray name = kind.name.toLatin1();
        // The constants of 反比例 are whole: its sheets hold no fraction.
        QTest::newRow(name.constData()) << name << (name == "constant-inverse" ? 0 : 3);
    }
}

void TestWorksheet::answersStandClearOfTheInkBeforeThemWithinTheirBoards()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, negativeFractions);
    QVERIFY2(!tool(u"pdftoppm"_s).isEmpty(), "pdftoppm (poppler-utils) is needed");
    constexpr int Dpi = 150;
    const qreal px = Dpi / 72.0; // pixels a point
    // The answer's red, and ink of any other colour, as the page shows them in colour.
    const auto red = [](QRgb c) { return qRed(c) - qGreen(c) > 60; };
    const auto ink = [&red](QRgb c) { return qGray(c) < 160 && !red(c); };
    int negatives = 0;
    int answers = 0;
    // Seed 9 is a sheet of the f kinds with a negative fraction for its formula.
    for (const uint32_t seed : {1u, 2u, 9u}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sheet.pdf"_s);
        const Worksheet sheet(
            WorksheetSettings{.kind = kindNamed(kind), .count = 40, .seed = seed});
        QVERIFY(writePdf(sheet, path));
        const QString out = run(tool(u"pdftoppm"_s), {u"-r"_s, QString::number(Dpi), u"-f"_s,
                                                      QString::number(sheet.firstAnswerPage() + 1),
                                                      u"-l"_s, QString::number(sheet.pageCount()),
                                                      path, dir.filePath(u"page"_s)});
        QVERIFY2(!out.startsWith(u"!failed"_s), qPrintable(out));
        std::map<int, QImage> pages;
        for (const Worksheet::Place &place : sheet.places()) {
            if (!place.answer)
                continue;
            QImage &image = pages[place.page];
            if (image.isNull()) {
                const int digits = sheet.pageCount() >= 10 ? 2 : 1;
                image = QImage(dir.filePath(
                                   u"page-%1.ppm"_s.arg(place.page + 1, digits, 10, QChar(u'0'))))
                            .convertToFormat(QImage::Format_RGB32);
                QVERIFY2(!image.isNull(), "page rendered");
            }
            const BoardPicture &q = sheet.questions()[std::size_t(place.question)];
            const SlotState &line = q[std::size_t(Slot::Label4_0)];
            if (line.caption.contains(u"-－"_s) && showing(q, Slot::Label4_1) &&
                showing(q, Slot::Label4_2))
                ++negatives;
            // The answer's ink in its question's frame.
            const QRect frame =
                QRectF(place.box.topLeft() * px, place.box.size() * px).toAlignedRect() &
                image.rect();
            QRect answer;
            for (int y = frame.top(); y <= frame.bottom(); ++y) {
                for (int x = frame.left(); x <= frame.right(); ++x) {
                    if (red(image.pixel(x, y)))
                        answer |= QRect(x, y, 1, 1);
                }
            }
            const QString where = u"seed %1, question %2 (%3)"_s.arg(seed)
                                      .arg(place.question + 1)
                                      .arg(line.caption.trimmed());
            QVERIFY2(!answer.isEmpty(), qPrintable(where + u": no answer's ink"_s));
            // Within the board, as the rest of its question is.
            const QRectF board(place.board.topLeft() * px, place.board.size() * px);
            QVERIFY2(board.adjusted(-1, -1, 1, 1).contains(QRectF(answer)),
                     qPrintable(where + u": the answer's ink reaches out of its board"_s));
            // The nearest ink before it, on the rows it takes, stands clear of it: four tenths of
            // the answer's em, wider than the prompt's dots stand apart, lest the answer read as
            // their next.
            int before = -1;
            for (int y = answer.top(); y <= answer.bottom(); ++y) {
                for (int x = answer.left() - 1; x > before && x >= frame.left(); --x) {
                    if (ink(image.pixel(x, y))) {
                        before = x;
                        break;
                    }
                }
            }
            if (before >= 0) {
                const qreal scale = place.board.width() / PaperBoard::Size.width() * px;
                const qreal clear = 0.4 * pixelSizeOf(line.fontPt) * scale;
                const int gap = answer.left() - before - 1;
                QVERIFY2(gap >= clear, qPrintable(where + u": %1 px from the ink before it, "
                                                          u"not the %2 px of a clear gap"_s.arg(gap)
                                                              .arg(clear)));
            }
            ++answers;
        }
    }
    QCOMPARE(answers, 3 * 40);
    // The sheets held negative fractions: the answers that came nearest the prompt's dots.
    QVERIFY2(negatives >= negativeFractions, qPrintable(u"%1 negative fractions"_s.arg(negatives)));
}

void TestWorksheet::questionPagesAreFilledEvenly_data()
{
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("perPage"); // the questions on each page; empty: any
    // Twenty as ten and ten, not twelve and a page two-thirds blank.
    QTest::newRow("A4, 20") << Paper::A4 << 20 << QList<int>{10, 10};
    QTest::newRow("A4, 12, one page") << Paper::A4 << 12 << QList<int>{12};
    QTest::newRow("A4, 13") << Paper::A4 << 13 << QList<int>{7, 6};
    QTest::newRow("A4, 27") << Paper::A4 << 27 << QList<int>{9, 9, 9};
    // Twelve under the header, at most fourteen on each page after it.
    QTest::newRow("A4, 200") << Paper::A4 << 200 << QList<int>{12, 14, 14, 14, 14, 14, 14, 13,
                                                               13, 13, 13, 13, 13, 13, 13};
    for (const Paper paper : Papers) {
        for (const int count : {1, 5, 21, 37, 64, 101, MostQuestions}) {
            QTest::addRow("%s, %d", paperName(paper).toLatin1().constData(), count)
                << paper << count << QList<int>{};
        }
    }
}

void TestWorksheet::questionPagesAreFilledEvenly()
{
    QFETCH(Paper, paper);
    QFETCH(int, count);
    QFETCH(QList<int>, perPage);
    const Worksheet sheet(WorksheetSettings{
        .kind = kindNamed("formula-inverse"), .count = count, .paper = paper, .seed = 8});
    const QSizeF page = sheet.pageLayout().fullRectPoints().size();
    QList<int> held(sheet.questionPageCount(), 0);
    QList<qreal> lowest(sheet.questionPageCount(), 0);
    QList<qreal> highest(sheet.questionPageCount(), page.height());
    int next = 0;
    for (const Worksheet::Place &place : sheet.places()) {
        if (place.answer)
            continue;
        // In order, page after page.
        QCOMPARE(place.question, next++);
        QVERIFY(place.page >= 0 && place.page < sheet.questionPageCount());
        held[place.page] += 1;
        lowest[place.page] = std::max(lowest[place.page], place.box.bottom());
        highest[place.page] = std::min(highest[place.page], place.number.top());
    }
    QCOMPARE(next, count);
    if (!perPage.isEmpty())
        QCOMPARE(held, perPage);
    // Shared out evenly: no page holds a row more than another.
    std::set<qreal> columns;
    for (const Worksheet::Place &place : sheet.places())
        columns.insert(place.box.left());
    const auto [least, most] = std::minmax_element(held.begin(), held.end());
    QVERIFY2(
        *most - *least <= int(columns.size()),
        qPrintable(u"%1 to %2 a page, %3 columns"_s.arg(*least).arg(*most).arg(columns.size())));
    // No page of a sheet of more than one is more than half blank: its boards reach past the
    // middle of the room between its top and the footer.
    if (held.size() > 1) {
        for (qsizetype p = 0; p < held.size(); ++p) {
            const qreal top = highest[p];
            const qreal bottom = page.height() - Worksheet::Margin - 20;
            QVERIFY2(lowest[p] - top >= (bottom - top) / 2,
                     qPrintable(u"page %1 of %2: boards down to %3 pt of %4 to %5"_s.arg(p + 1)
                                    .arg(held.size())
                                    .arg(lowest[p])
                                    .arg(top)
                                    .arg(bottom)));
        }
    }
    // The full answer sheet lies over the questions: the same boxes on the same pages.
    for (const Worksheet::Place &place : sheet.places()) {
        if (!place.answer)
            continue;
        const Worksheet::Place &asked = sheet.places()[std::size_t(place.question)];
        QCOMPARE(place.page - sheet.firstAnswerPage(), asked.page);
        QCOMPARE(place.box, asked.box);
    }
    QCOMPARE(sheet.answerPageCount(), sheet.questionPageCount());
}

void TestWorksheet::theListOfAnswersReadsInOrderOnFewPages_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mostPages");
    for (const KindRow &kind : questionKinds()) {
        const QByteArray name = kind.name.toLatin1();
        QTest::addRow("%s, 200 on A4", name.constData()) << name << Paper::A4 << MostQuestions << 2;
    }
    QTest::newRow("one answer") << QByteArray("yvalue-r-mixed") << Paper::A4 << 1 << 1;
    QTest::newRow("200 on B5") << QByteArray("formula-mixed") << Paper::B5 << MostQuestions << 3;
    QTest::newRow("200 on A3") << QByteArray("formula-mixed") << Paper::A3 << MostQuestions << 1;
}

void TestWorksheet::theListOfAnswersReadsInOrderOnFewPages()
{
    QFETCH(QByteArray, kind);
    QFETCH(Paper, paper);
    QFETCH(int, count);
    QFETCH(int, mostPages);
    QVERIFY2(!tool(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    const Worksheet sheet(WorksheetSettings{.kind = kindNamed(kind),
                                            .count = count,
                                            .paper = paper,
                                            .answers = AnswerSheet::Compact,
                                            .seed = 77});
    QVERIFY2(sheet.answerPageCount() <= mostPages,
             qPrintable(u"%1 pages of answers"_s.arg(sheet.answerPageCount())));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    QVERIFY(writePdf(sheet, path));
    const QString first = QString::number(sheet.firstAnswerPage() + 1);
    const QString text =
        squeezed(run(tool(u"pdftotext"_s), {u"-raw"_s, u"-f"_s, first, path, u"-"_s}));
    QVERIFY2(!text.startsWith(u"!failed"_s), qPrintable(text));
    // Each question's number, then its answer as the board shows it: the line's text, the
    // numerator, the denominator; one after the other, in the questions' order.
    qsizetype at = 0;
    for (int q = 0; q < count; ++q) {
        const BoardPicture &b = sheet.questions()[std::size_t(q)];
        QString line = wideDigits(q + 1);
        for (const Slot s : {Slot::Label4_0, Slot::Label4_1, Slot::Label4_2}) {
            if (showing(b, s))
                line += squeezed(b[std::size_t(s)].caption);
        }
        const qsizetype found = text.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(u"question %1's line %2 is not after %3"_s.arg(q + 1).arg(
                                 line, text.mid(at, 40))));
        at = found + line.size();
    }
    // No question's board on the list: nothing of a prompt.
    QVERIFY2(!text.contains(u"第"_s) && !text.contains(u"・・・"_s), qPrintable(text));
}

namespace {

// A row for every kind on every paper: "constant-direct, B5".
void addKindAndPaperRows()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<Paper>("paper");
    for (const Paper paper : Papers) {
        for (const KindRow &kind : questionKinds()) {
            const QByteArray name = kind.name.toLatin1();
            QTest::addRow("%s, %s", name.constData(), paperName(paper).toLatin1().constData())
                << name << paper;
        }
    }
}

} // namespace

void TestWorksheet::typeAndAnswerBoxesAreNoSmallerThanOnA4_data()
{
    addKindAndPaperRows();
}

void TestWorksheet::typeAndAnswerBoxesAreNoSmallerThanOnA4()
{
    QFETCH(QByteArray, kind);
    QFETCH(Paper, paper);
    QVERIFY2(!tool(u"pdftotext"_s).isEmpty() && !tool(u"pdftoppm"_s).isEmpty(),
             "pdftotext and pdftoppm (poppler-utils) are needed");
    QTemporaryDir dir;
    // Each word of the first page as pdftotext -bbox gives it: its text and its height in
    // points, which is its type size times the face's height in ems.
    struct Word {
        QString text;
        QRectF box;
    };
    const auto wordsOf = [&](Paper on, std::optional<Worksheet> &sheet) {
        sheet.emplace(
            WorksheetSettings{.kind = kindNamed(kind), .count = 20, .paper = on, .seed = 12});
        const QString path = dir.filePath(paperName(on).toString() + u".pdf"_s);
        std::vector<Word> words;
        if (!writePdf(*sheet, path))
            return words;
        const QString html =
            run(tool(u"pdftotext"_s), {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
        static const QRegularExpression word(
            u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
            u"yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
        for (auto m = word.globalMatch(html); m.hasNext();) {
            const auto w = m.next();
            words.push_back({w.captured(5),
                             QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
        return words;
    };
    std::optional<Worksheet> a4Sheet;
    std::optional<Worksheet> sheet;
    const std::vector<Word> a4 = wordsOf(Paper::A4, a4Sheet);
    const std::vector<Word> words = wordsOf(paper, sheet);
    QVERIFY(!a4.empty() && !words.empty());
    // The header's title is set at 17 points: the face's height in ems, for a word's size.
    const QString title = sheet->settings().kind->japanese.toString();
    const auto titleWord =
        std::find_if(words.begin(), words.end(), [&](const Word &w) { return w.text == title; });
    QVERIFY(titleWord != words.end());
    const qreal ems = titleWord->box.height() / 17;
    // Within the boards, each word no smaller than the same word on A4; the questions are the
    // same, from the same sheet number.
    const auto inBoards = [](const Worksheet &on, const Word &w) {
        return std::any_of(on.places().begin(), on.places().end(), [&](const auto &p) {
            return p.page == 0 && p.board.contains(w.box.center());
        });
    };
    // A text may stand in two sizes on a board ("=" in the prompt and in the formula): the
    // smallest of each, here and on A4.
    std::map<QString, qreal> a4Sizes;
    std::map<QString, qreal> sizes;
    for (const Word &w : a4) {
        if (inBoards(*a4Sheet, w) && !a4Sizes.try_emplace(w.text, w.box.height()).second)
            a4Sizes[w.text] = std::min(a4Sizes[w.text], w.box.height());
    }
    int compared = 0;
    int numbers = 0;
    for (const Word &w : words) {
        if (w.text.startsWith(u"第"_s) && w.text.endsWith(u"問"_s)) {
            ++numbers;
            QVERIFY2(w.box.height() / ems >= 12 - 0.05,
                     qPrintable(u"%1 in %2 pt"_s.arg(w.text).arg(w.box.height() / ems)));
            continue;
        }
        if (inBoards(*sheet, w) && !sizes.try_emplace(w.text, w.box.height()).second)
            sizes[w.text] = std::min(sizes[w.text], w.box.height());
    }
    for (const auto &[text, height] : sizes) {
        const auto same = a4Sizes.find(text);
        if (same == a4Sizes.end())
            continue;
        ++compared;
        QVERIFY2(height >= same->second - 0.01,
                 qPrintable(u"%1 %2 pt tall against %3 pt on A4"_s.arg(text).arg(height).arg(
                     same->second)));
    }
    QVERIFY(compared > 0);
    QCOMPARE(numbers, int(std::count_if(sheet->places().begin(), sheet->places().end(),
                                        [](const auto &p) { return p.page == 0; })));

    // Each answer box, read from the page's pixels: the box in the frame's lower right, found
    // along a line through its lower part from inside the frame's right, and up and down from
    // there.
    constexpr int Dpi = 150;
    const qreal px = Dpi / 72.0;
    const QString out =
        run(tool(u"pdftoppm"_s),
            {u"-r"_s, QString::number(Dpi), u"-gray"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
             dir.filePath(paperName(paper).toString() + u".pdf"_s), dir.filePath(u"page"_s)});
    QVERIFY2(!out.startsWith(u"!failed"_s), qPrintable(out));
    const int digits = sheet->pageCount() >= 10 ? 2 : 1;
    const QImage image = QImage(dir.filePath(u"page-%1.pgm"_s.arg(1, digits, 10, QChar(u'0'))))
                             .convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!image.isNull());
    const auto inked = [&](int x, int y) { return image.constScanLine(y)[x] < 235; };
    const qreal mm = Dpi / 25.4;
    int widest = 0;
    std::pair<int, QString> narrowest{image.width(), QString()};
    for (const Worksheet::Place &place : sheet->places()) {
        if (place.page != 0)
            continue;
        // Inside the frame's line, clear of its rounded corners.
        const QRectF inside = place.box.adjusted(2, 2, -2, -2);
        const QRect board =
            QRectF(inside.topLeft() * px, inside.size() * px).toAlignedRect() & image.rect();
        const int y = board.top() + board.height() * 3 / 4;
        int right = board.right();
        while (right > board.left() && !inked(right, y))
            --right;
        int left = right - 1;
        while (left > board.left() && inked(left, y))
            --left;
        while (left > board.left() && !inked(left, y))
            --left;
        const int x = (left + right) / 2;
        int top = y;
        while (top > board.top() && !inked(x, top))
            --top;
        int bottom = y;
        while (bottom < board.bottom() && !inked(x, bottom))
            ++bottom;
        const QString where = u"question %1: the answer box %2 × %3 mm"_s.arg(place.question + 1)
                                  .arg((right - left) / mm, 0, 'f', 1)
                                  .arg((bottom - top) / mm, 0, 'f', 1);
        QVERIFY2(bottom - top >= 15 * mm, qPrintable(where));
        widest = std::max(widest, right - left);
        if (right - left < narrowest.first)
            narrowest = {right - left, where};
    }
    QVERIFY(widest >= 30 * mm);
    QVERIFY2(narrowest.first >= 30 * mm, qPrintable(narrowest.second));
}

void TestWorksheet::everyAnswerBoxIsRoomyAndClearInItsFrame_data()
{
    addKindAndPaperRows();
}

void TestWorksheet::everyAnswerBoxIsRoomyAndClearInItsFrame()
{
    QFETCH(QByteArray, kind);
    QFETCH(Paper, paper);
    // The most questions a sheet takes: among them the longest prompts ("χ = -２０ のとき ・・・").
    const Worksheet sheet(WorksheetSettings{.kind = kindNamed(kind),
                                            .count = MostQuestions,
                                            .paper = paper,
                                            .answers = AnswerSheet::None});
    constexpr qreal Mm = 72 / 25.4;
    // Each board drawn once, at half its size, for the ink in and beside its box.
    constexpr qreal Scale = 0.5;
    std::set<QString> drawn;
    for (const Worksheet::Place &place : sheet.places()) {
        const PaperBoard board = sheet.boardAt(place);
        const QRectF box = board.answerBox();
        const qreal scale = place.board.width() / PaperBoard::Size.width();
        const QRectF onPage(place.board.topLeft() + box.topLeft() * scale, box.size() * scale);
        const QString where =
            u"question %1 (%2): the answer box %3 × %4 mm"_s.arg(place.question + 1)
                .arg(sheet.questions()[std::size_t(place.question)][std::size_t(Slot::Label3)]
                         .caption)
                .arg(onPage.width() / Mm, 0, 'f', 1)
                .arg(onPage.height() / Mm, 0, 'f', 1);
        QVERIFY2(onPage.width() >= 30 * Mm && onPage.height() >= 15 * Mm, qPrintable(where));
        // Within its question's frame, clear of the frame's line.
        QVERIFY2(place.box.adjusted(1, 1, -1, -1).contains(onPage), qPrintable(where));

        // The same board but for its number (written on the frame) is drawn alike.
        QString captions;
        for (int i = 0; i < SlotCount; ++i) {
            if (Slot(i) != Slot::Label9)
                captions +=
                    sheet.questions()[std::size_t(place.question)][std::size_t(i)].caption + u'|';
        }
        if (!drawn.insert(captions).second)
            continue;
        QImage image((PaperBoard::Area.bottomRight() * Scale).toPoint().x() + 2,
                     int(PaperBoard::Area.height() * Scale) + 2, QImage::Format_Alpha8);
        image.fill(0);
        {
            QPainter painter(&image);
            painter.scale(Scale, Scale);
            board.draw(painter);
        }
        // Nothing of the board inside the box's line, nor within a few pixels left of it: the
        // prompt's ink keeps clear of where the pupil writes.
        const QRect inside = QRectF(box.topLeft() * Scale, box.size() * Scale)
                                 .toAlignedRect()
                                 .adjusted(-4, 3, -3, -3);
        const int line = int(box.left() * Scale) - 1;
        std::optional<QPoint> ink;
        for (int y = inside.top(); y <= inside.bottom() && !ink; ++y) {
            const uchar *row = image.constScanLine(y);
            for (int x = inside.left(); x <= inside.right() && !ink; ++x) {
                // Not the box's own line.
                if ((x < line || x > line + 3) && row[x] != 0)
                    ink = QPoint(x, y);
            }
        }
        const QString stray =
            ink ? u": ink at %1, %2"_s.arg(ink->x() / Scale).arg(ink->y() / Scale) : QString();
        QVERIFY2(!ink, qPrintable(where + stray));
    }
}

void TestWorksheet::chosenPagesAreThoseOfTheWholeSheet_data()
{
    QTest::addColumn<AnswerSheet>("answers");
    QTest::addColumn<QList<int>>("pages"); // of the whole sheet's four, or three
    QTest::addColumn<bool>("drawn");
    QTest::newRow("every page") << AnswerSheet::Full << QList<int>{} << true;
    QTest::newRow("the second question page") << AnswerSheet::Full << QList<int>{2} << true;
    QTest::newRow("the answer pages alone") << AnswerSheet::Full << QList<int>{3, 4} << true;
    QTest::newRow("out of order") << AnswerSheet::Full << QList<int>{4, 1} << true;
    QTest::newRow("the list of answers alone") << AnswerSheet::Compact << QList<int>{3} << true;
    QTest::newRow("page 0") << AnswerSheet::Full << QList<int>{1, 0} << false;
    QTest::newRow("past the last page") << AnswerSheet::Compact << QList<int>{2, 4} << false;
}

void TestWorksheet::chosenPagesAreThoseOfTheWholeSheet()
{
    QFETCH(AnswerSheet, answers);
    QFETCH(QList<int>, pages);
    QFETCH(bool, drawn);
    QVERIFY2(!tool(u"pdftotext"_s).isEmpty(), "pdftotext (poppler-utils) is needed");
    const Worksheet sheet(WorksheetSettings{
        .kind = kindNamed("yvalue-f-inverse"), .count = 20, .answers = answers, .seed = 5});
    QCOMPARE(sheet.questionPageCount(), 2);
    QCOMPARE(sheet.answerPageCount(), answers == AnswerSheet::Full ? 2 : 1);
    QTemporaryDir dir;
    const QString whole = dir.filePath(u"whole.pdf"_s);
    QVERIFY(writePdf(sheet, whole));
    QBuffer chosen;
    QVERIFY(chosen.open(QIODevice::WriteOnly));
    QCOMPARE(sheet.writePdf(chosen, pages), drawn);
    if (!drawn) {
        QVERIFY(chosen.data().isEmpty());
        return;
    }
    const QString part = dir.filePath(u"part.pdf"_s);
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(chosen.data()) == chosen.size());
    file.close();
    const auto pageText = [&](const QString &path, int page) {
        const QString n = QString::number(page);
        return run(tool(u"pdftotext"_s), {u"-raw"_s, u"-f"_s, n, u"-l"_s, n, path, u"-"_s});
    };
    QList<int> expected = pages;
    if (expected.isEmpty()) {
        for (int page = 1; page <= sheet.pageCount(); ++page)
            expected << page;
    }
    const QString info = run(tool(u"pdfinfo"_s), {part});
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(expected.size()))),
             qPrintable(info));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString got = pageText(part, int(i + 1));
        QVERIFY2(!got.startsWith(u"!failed"_s) && !got.trimmed().isEmpty(), qPrintable(got));
        QCOMPARE(got, pageText(whole, expected[i]));
    }
}

// Unlike the guiless and appless forms, this one sets up a full application object, which Qt needs
// wherever fonts are used.
QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
