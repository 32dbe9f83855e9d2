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
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <optional>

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
    FillInverseTables(rig.drill);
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
    rig.drill.runs.push(DrillRun(rig.drill));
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
                                 QByteArray(", ") + SlotName(Slot(i)).toLatin1();
        QVERIFY2(a.visible == b.visible, where.constData());
        QVERIFY2(a.left == b.left && a.top == b.top && a.fontPt == b.fontPt, where.constData());
        // A hidden slot keeps a caption that no one sees.
        if (b.visible)
            QVERIFY2(a.caption == b.caption, qPrintable(QString::fromLatin1(where) + u": "_s +
                                                        a.caption + u" against "_s + b.caption));
    }
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"!failed: "_s + program + u' ' + args.join(u' ') +
               QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Text as pdftotext gives it in the order it was drawn, with every blank left out: it breaks
// lines where it likes.
QString squeezed(QString text)
{
    return text.remove(QRegularExpression(u"\\s+"_s));
}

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
        const bool isAnswer = s == Slot::Label4_0 || s == Slot::Label4_1 || s == Slot::Label4_2;
        if (isAnswer == answer && showing(b, s))
            texts << squeezed(b[std::size_t(i)].caption);
    }
    std::sort(texts.begin(), texts.end(),
              [](const QString &x, const QString &y) { return x.size() > y.size(); });
    return texts;
}

// Takes one occurrence of each piece out of the text; false when one is missing.
bool takeOut(QString &text, const QStringList &pieces, QString *missing)
{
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
        QCOMPARE(q[std::size_t(Slot::Label9)].caption, u"第"_s + WideDigits(i + 1) + u"問"_s);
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
            QTest::addRow("%s, %s", name.constData(), PaperName(paper).toLatin1().constData())
                << name << paper << AnswerSheet::Full;
        }
    }
    // The list of answers, on the narrowest paper and the widest.
    for (const Paper paper : {Paper::B5, Paper::A3}) {
        for (const KindRow &kind : questionKinds()) {
            const QByteArray name = kind.name.toLatin1();
            QTest::addRow("%s, %s, the list of answers", name.constData(),
                          PaperName(paper).toLatin1().constData())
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
                const qreal clear = 0.4 * PixelSize(line.fontPt) * scale;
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

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
