// The sheet's pages: a header to write one's name in, the boards in a grid that no page breaks,
// as large on each paper as A4's or larger and shared out evenly over the pages, the answer sheet
// from a page of its own (the boards again with their answers, or a list of numbers and
// answers), and a footer with the page of its part and the sheet's number.
#include "worksheet.h"

#include "core/names.h"
#include "core/number.h"
#include "typeset/face.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// In points.
constexpr qreal HeaderHeight = 66;
constexpr qreal FooterHeight = 20;
constexpr qreal ColumnGap = 14;
constexpr qreal RowGap = 10;
// Between a question's frame and its board.
constexpr qreal Padding = 4;
// The question's number on its frame's top edge, at the board's size on A4, and how far in from
// the frame's corner it stands.
constexpr qreal NumberPt = 12;
constexpr qreal NumberIndent = 8;
// Paper wider than two of A4's boxes takes larger boards, up to this many times A4's; beyond it
// the room stays between and beside them, lest a sheet of twenty questions run to many pages.
constexpr qreal MostEnlargement = 1.4;

// The compact answer sheet: each answer at the board's scale that sets its 72-point captions in
// 12-point type, after its question's number.
constexpr qreal KeyScale = 0.125;
constexpr qreal KeyNumberPt = 11;
constexpr qreal KeyNumberGap = 6;
constexpr qreal KeyRowGap = 4;
// A hairline under every fifth line, for the eye to keep its place along a column.
constexpr int KeyLinesARule = 5;
constexpr int KeyShortestColumn = 10;

// The face at a size in points, in a painter whose unit is the point.
QFont faceOf(qreal pt, bool bold = false)
{
    QFont font = boardFace(12, bold);
    font.setPixelSize(int(std::lround(pt)));
    return font;
}

QSizeF pageSize(Paper paper)
{
    return pageSizeOf(paper).rect(QPageSize::Point).size();
}

// How the boards stand on a paper: as many columns as A4's boards fit across it, as large as the
// width gives them.
struct Grid {
    int columns = 1;
    qreal scale = 1; // of the board, points a board pixel
    QSizeF box;
    qreal left = 0; // of the first column
};

Grid gridOf(Paper paper)
{
    const qreal a4Box = (pageSize(Paper::A4).width() - 2 * Worksheet::Margin - ColumnGap) / 2;
    const qreal a4Scale = (a4Box - 2 * Padding) / BoardSize.width();
    const qreal width = pageSize(paper).width() - 2 * Worksheet::Margin;
    Grid grid;
    // A hair of slack: A4's own two columns must not fall to one on a rounding.
    grid.columns = std::max(1, int((width + ColumnGap + 0.01) / (a4Box + ColumnGap)));
    const qreal fill =
        ((width - (grid.columns - 1) * ColumnGap) / grid.columns - 2 * Padding) / BoardSize.width();
    grid.scale = std::min(fill, MostEnlargement * a4Scale);
    grid.box = QSizeF(grid.scale * BoardSize.width() + 2 * Padding,
                      grid.scale * BoardSize.height() + 2 * Padding);
    grid.left = Worksheet::Margin +
                (width - grid.columns * grid.box.width() - (grid.columns - 1) * ColumnGap) / 2;
    return grid;
}

qreal numberPtOf(const Grid &grid)
{
    return NumberPt * grid.scale / gridOf(Paper::A4).scale;
}

bool isAnswerSlot(Slot slot)
{
    return slot == Slot::Label4_0 || slot == Slot::Label4_1 || slot == Slot::Label4_2;
}

// The question's board without its number, which the sheet writes on the frame itself; on a
// key's line, its answer alone.
BoardPicture pictureOf(const BoardPicture &question, bool key)
{
    BoardPicture picture = question;
    picture[std::size_t(Slot::Label9)].visible = false;
    if (key) {
        for (int i = 0; i < SlotCount; ++i) {
            if (!isAnswerSlot(Slot(i)))
                picture[std::size_t(i)].visible = false;
        }
    }
    return picture;
}

// The ink of a question's answer alone, in board pixels, read from the answer drawn a quarter
// of the board's size: a fraction's bar grows over its parts and moves what follows it, so the
// drawing itself says where its ink ends.
QRectF answerInk(const BoardPicture &question)
{
    constexpr qreal Scale = 0.25;
    QImage image((BoardSize * Scale).toSize() + QSize(2, 2), QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.scale(Scale, Scale);
        PaperBoard(pictureOf(question, true), true).draw(painter);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // A pixel of the small drawing either side for what it rounded away.
    const QRectF grown = QRectF(ink).adjusted(-1, -1, 1, 1);
    return QRectF(grown.topLeft() / Scale, grown.size() / Scale);
}

QString keyNumber(int question)
{
    return wideDigits(int64_t(question) + 1);
}

} // namespace

Worksheet::Worksheet(const WorksheetSettings &settings)
    : m_settings(settings), m_questions(sheetQuestions(settings.kind->option, settings.count,
                                                       settings.seed, settings.lastValueX))
{
    layOut();
}

QPageLayout Worksheet::pageLayout() const
{
    return QPageLayout(pageSizeOf(m_settings.paper), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
}

void Worksheet::layOut()
{
    m_questionPages = layOutBoards(0, false);
    int end = m_questionPages;
    if (m_settings.answers == AnswerSheet::Full)
        end = layOutBoards(m_questionPages, true);
    else if (m_settings.answers == AnswerSheet::Compact)
        end = layOutKey(m_questionPages);
    m_answerPages = end - m_questionPages;
}

int Worksheet::layOutBoards(int firstPage, bool answer)
{
    const Grid grid = gridOf(m_settings.paper);
    const qreal bottom = pageSize(m_settings.paper).height() - Margin - FooterHeight;
    const qreal numberPt = numberPtOf(grid);
    const QFontMetricsF numberMetrics(faceOf(numberPt));
    // Where no header stands, the numbers on the first row's frames keep out of the margin.
    const qreal firstRow = std::ceil(numberMetrics.tightBoundingRect(u"第問"_s).height() / 2 + 1);
    const auto rowsFrom = [&](qreal top) {
        return std::max(1, int((bottom - top + RowGap) / (grid.box.height() + RowGap)));
    };
    // The first page holds fewer, under the header.
    const int firstHolds = rowsFrom(Margin + HeaderHeight) * grid.columns;
    const int nextHolds = rowsFrom(Margin + firstRow) * grid.columns;
    const int count = int(m_questions.size());
    const int pages =
        count <= firstHolds ? 1 : 1 + (count - firstHolds + nextHolds - 1) / nextHolds;

    // The fewest pages, and the questions shared out evenly among them: no last page with a row
    // or two on it.
    int question = 0;
    for (int p = 0; p < pages; ++p) {
        const int holds = p == 0 ? firstHolds : nextHolds;
        const int left = count - question;
        const int here = std::min(holds, (left + (pages - p) - 1) / (pages - p));
        const qreal top = Margin + (p == 0 ? HeaderHeight : firstRow);
        // The room the rows leave goes between them, a share below each, so that a page of a
        // few rows is not a page half blank, and a pupil has room to work beside each question.
        const int rows = (here + grid.columns - 1) / grid.columns;
        const qreal room = bottom - top - rows * grid.box.height() - (rows - 1) * RowGap;
        const qreal rowStep = grid.box.height() + RowGap + std::max(0.0, room) / rows;
        for (int i = 0; i < here; ++i, ++question) {
            const int r = i / grid.columns;
            const int c = i % grid.columns;
            Place place;
            place.page = firstPage + p;
            place.question = question;
            place.answer = answer;
            place.box =
                QRectF(QPointF(grid.left + c * (grid.box.width() + ColumnGap), top + r * rowStep),
                       grid.box);
            // The part of the board a question takes on paper fills the frame, within its padding.
            place.board = QRectF(place.box.topLeft() + QPointF(Padding, Padding) -
                                     PaperBoard::Area.topLeft() * grid.scale,
                                 BoardSize * grid.scale);
            // The number breaks the frame's top edge, its ink's middle on the line, a blank
            // either side of it.
            const QString number =
                m_questions[std::size_t(question)][std::size_t(Slot::Label9)].caption;
            const QRectF ink = numberMetrics.tightBoundingRect(number);
            place.numberPt = numberPt;
            place.number = QRectF(place.box.left() + NumberIndent * numberPt / NumberPt,
                                  place.box.top() - ink.height() / 2 - 1,
                                  numberMetrics.horizontalAdvance(number) + 4, ink.height() + 2);
            m_places.push_back(place);
        }
    }
    return firstPage + pages;
}

int Worksheet::layOutKey(int firstPage)
{
    const QSizeF page = pageSize(m_settings.paper);
    const int count = int(m_questions.size());
    // Every line as wide and as tall as the widest and tallest answer, from the left of its ink.
    std::vector<QRectF> inks;
    qreal widest = 0;
    qreal tallest = 0;
    for (const BoardPicture &question : m_questions) {
        inks.push_back(answerInk(question));
        widest = std::max(widest, inks.back().width());
        tallest = std::max(tallest, inks.back().height());
    }
    const QFont numberFont = faceOf(KeyNumberPt, true);
    const QFontMetricsF numberMetrics(numberFont);
    const qreal numberWidth = numberMetrics.horizontalAdvance(keyNumber(count - 1));
    const QSizeF line(numberWidth + KeyNumberGap + widest * KeyScale,
                      std::max(tallest * KeyScale, numberMetrics.height()) + KeyRowGap);
    const qreal width = page.width() - 2 * Margin;
    const int columns = std::max(1, int((width + ColumnGap) / (line.width() + ColumnGap)));
    // The columns spread over the width.
    const qreal columnStep = columns > 1 ? (width - line.width()) / (columns - 1) : 0;
    const qreal bottom = page.height() - Margin - FooterHeight;

    int question = 0;
    int p = firstPage;
    while (question < count) {
        const qreal top = Margin + (p == firstPage ? HeaderHeight : 0);
        const int mostRows = std::max(1, int((bottom - top) / line.height()));
        // Down each column in turn; a short key in columns of ten at least, as few as it
        // needs.
        const int here = std::min(count - question, mostRows * columns);
        const int rows = std::min(
            mostRows, std::max((here + columns - 1) / columns, std::min(here, KeyShortestColumn)));
        for (int i = 0; i < here; ++i, ++question) {
            const QPointF at(Margin + (i / rows) * columnStep, top + (i % rows) * line.height());
            Place place;
            place.page = p;
            place.question = question;
            place.answer = true;
            place.key = true;
            // A point between one line's box and the next.
            place.box = QRectF(at, line - QSizeF(0, 1));
            place.number = QRectF(at, QSizeF(numberWidth, place.box.height()));
            place.numberPt = KeyNumberPt;
            place.rule = (i % rows + 1) % KeyLinesARule == 0;
            // The answer's ink from the number's right, in the middle of the line's height.
            const QRectF &ink = inks[std::size_t(question)];
            const QPointF inkAt(at.x() + numberWidth + KeyNumberGap,
                                at.y() + (place.box.height() - ink.height() * KeyScale) / 2);
            place.board = QRectF(inkAt - ink.topLeft() * KeyScale, BoardSize * KeyScale);
            m_places.push_back(place);
        }
        ++p;
    }
    return p;
}

bool Worksheet::paint(QPagedPaintDevice &device, const QList<int> &pages) const
{
    QList<int> chosen = pages;
    if (chosen.isEmpty()) {
        for (int page = 1; page <= pageCount(); ++page)
            chosen.append(page);
    }
    if (std::any_of(chosen.begin(), chosen.end(),
                    [this](int page) { return page < 1 || page > pageCount(); }))
        return false;
    // A printer may keep margins of its own: then the paper alone is set, and the sheet is drawn
    // on the whole page all the same.
    if (!device.setPageLayout(pageLayout()) && !device.setPageSize(pageLayout().pageSize()))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter's origin is where the device can print; the sheet is laid out on the whole page.
    const qreal scale = device.logicalDpiX() / 72.0;
    const QPointF printable = device.pageLayout().paintRectPoints().topLeft();
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        painter.translate(-printable);
        paintPage(painter, chosen[i] - 1);
        painter.restore();
    }
    return painter.end();
}

bool Worksheet::writePdf(QIODevice &out, const QList<int> &pages) const
{
    QPdfWriter writer(&out);
    writer.setCreator(u"ルミナド"_s);
    writer.setTitle(m_settings.kind->japanese.toString());
    writer.setResolution(1200);
    return paint(writer, pages);
}

void Worksheet::paintPage(QPainter &painter, int page) const
{
    const QSizeF size = pageLayout().fullRectPoints().size();
    const qreal left = Margin;
    const qreal right = size.width() - Margin;
    const bool answer = page >= m_questionPages;
    const QString number = u"プリント番号 "_s % QString::number(m_settings.seed);
    const QString kind = m_settings.kind->japanese.toString();
    painter.setPen(Qt::black);

    const bool first = page == 0 || page == m_questionPages;
    if (first) {
        const qreal baseline = Margin + 18;
        painter.setFont(faceOf(17, true));
        painter.drawText(QPointF(left, baseline), answer ? u"解答　"_s % kind : kind);
        painter.setFont(faceOf(11));
        const QString count = u"全"_s % wideDigits(int64_t(m_questions.size())) % u"問"_s;
        const QString aside = answer ? number : count;
        painter.drawText(
            QPointF(right - QFontMetricsF(painter.font()).horizontalAdvance(aside), baseline),
            aside);
        const qreal fieldsLine = Margin + 48;
        if (!answer) {
            // Each field is its name and a line to write on, the name's share of the width.
            struct Field {
                QString name;
                qreal share;
            };
            const Field fields[] = {
                {u"名前"_s, 0.46}, {u"組"_s, 0.14}, {u"番"_s, 0.14}, {u"日付"_s, 0.26}};
            const QFontMetricsF metrics(painter.font());
            qreal x = left;
            for (const Field &field : fields) {
                const qreal end = x + field.share * (right - left);
                painter.drawText(QPointF(x, fieldsLine), field.name);
                const qreal from = x + metrics.horizontalAdvance(field.name) + 4;
                painter.setPen(QPen(Qt::black, 0.8, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QPointF(from, fieldsLine + 3), QPointF(end - 12, fieldsLine + 3));
                x = end;
            }
        }
        // Flat ends: a square cap would reach into the margin.
        painter.setPen(QPen(QColor(128, 128, 128), 0.6, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(left, Margin + HeaderHeight - 8),
                         QPointF(right, Margin + HeaderHeight - 8));
    }

    for (const Place &place : m_places) {
        if (place.page == page)
            paintPlace(painter, place);
    }

    painter.setPen(Qt::black);
    painter.setFont(faceOf(9));
    const QFontMetricsF metrics(painter.font());
    const qreal baseline = size.height() - Margin - metrics.descent();
    const QString folio = pageName(page);
    painter.drawText(QPointF(left, baseline), answer ? u"解答　"_s % kind : kind);
    painter.drawText(QPointF((left + right - metrics.horizontalAdvance(folio)) / 2, baseline),
                     folio);
    painter.drawText(QPointF(right - metrics.horizontalAdvance(number), baseline), number);
}

QString Worksheet::pageName(int page) const
{
    // Each part counts its own pages: a pupil's handout ends at its last question.
    if (page >= m_questionPages)
        return u"解答 "_s % QString::number(page - m_questionPages + 1) % u" / "_s %
               QString::number(m_answerPages);
    return QString::number(page + 1) % u" / "_s % QString::number(m_questionPages);
}

PaperBoard Worksheet::boardAt(const Place &place) const
{
    return PaperBoard(pictureOf(m_questions[std::size_t(place.question)], place.key), place.answer);
}

void Worksheet::paintPlace(QPainter &painter, const Place &place) const
{
    const BoardPicture &question = m_questions[std::size_t(place.question)];
    if (place.key) {
        painter.setPen(Qt::black);
        painter.setFont(faceOf(place.numberPt, true));
        const QString number = keyNumber(place.question);
        painter.drawText(place.number, Qt::AlignRight | Qt::AlignVCenter, number);
        if (place.rule) {
            painter.setPen(QPen(QColor(170, 170, 170), 0.4, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(place.box.bottomLeft() - QPointF(0, 0.4),
                             place.box.bottomRight() - QPointF(0, 0.4));
        }
    } else {
        painter.setPen(QPen(QColor(150, 150, 150), 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(place.box, 4, 4);
        painter.fillRect(place.number, Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(faceOf(place.numberPt));
        const QString number = question[std::size_t(Slot::Label9)].caption;
        const QFontMetricsF metrics(painter.font());
        const QRectF ink = metrics.tightBoundingRect(number);
        painter.drawText(QPointF(place.number.left() + 2, place.box.top() - ink.center().y()),
                         number);
    }
    painter.save();
    painter.translate(place.board.topLeft());
    const qreal scale = place.board.width() / PaperBoard::Size.width();
    painter.scale(scale, scale);
    boardAt(place).draw(painter);
    painter.restore();
}

QStringView answerSheetName(AnswerSheet sheet)
{
    switch (sheet) {
    case AnswerSheet::Full:
        return u"full";
    case AnswerSheet::Compact:
        return u"compact";
    case AnswerSheet::None:
        return u"none";
    }
    return u"full";
}

std::optional<AnswerSheet> answerSheetOfName(QStringView name)
{
    return namedIn(AnswerSheets, answerSheetName, name);
}

uint32_t randomSheetNumber()
{
    return QRandomGenerator::global()->bounded(1u, MostSeed + 1);
}
