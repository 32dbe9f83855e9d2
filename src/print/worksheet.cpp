// The sheet's pages: a header to write one's name in, the boards in a grid that no page breaks,
// the answer sheet from a page of its own, and a footer with the page and the sheet's number.
#include "worksheet.h"

#include "core/number.h"
#include "typeset/face.h"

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
// A board narrower than this would set its digits too small to write beside.
constexpr qreal NarrowestBoard = 200;
// Between a question's frame and its board.
constexpr qreal Padding = 4;

// The face at a size in points, in a painter whose unit is the point.
QFont faceOf(qreal pt, bool bold = false)
{
    QFont font = Face(12, bold);
    font.setPixelSize(int(std::lround(pt)));
    return font;
}

} // namespace

Worksheet::Worksheet(const WorksheetSettings &settings)
    : m_settings(settings),
      m_questions(SheetQuestions(settings.kind->option, settings.count, settings.seed))
{
    layOut();
}

QPageLayout Worksheet::pageLayout() const
{
    return QPageLayout(PageSizeOf(m_settings.paper), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
}

void Worksheet::layOut()
{
    const QSizeF page = pageLayout().fullRectPoints().size();
    const qreal width = page.width() - 2 * Margin;
    const int columns = std::max(1, int((width + ColumnGap) / (NarrowestBoard + ColumnGap)));
    const qreal boardWidth = (width - (columns - 1) * ColumnGap) / columns;
    const qreal boardHeight =
        (boardWidth - 2 * Padding) * PaperBoard::Size.height() / PaperBoard::Size.width() +
        2 * Padding;
    const qreal bottom = page.height() - Margin - FooterHeight;
    const auto rowsFrom = [&](qreal top) {
        return std::max(1, int((bottom - top + RowGap) / (boardHeight + RowGap)));
    };

    int sheetPage = 0;
    const auto layOutSheet = [&](bool answer) {
        const int count = int(m_questions.size());
        int i = 0;
        bool first = true;
        while (i < count) {
            const qreal top = Margin + (first ? HeaderHeight : 0);
            const int rows = rowsFrom(top);
            for (int r = 0; r < rows && i < count; ++r) {
                for (int c = 0; c < columns && i < count; ++c, ++i) {
                    const QRectF box(Margin + c * (boardWidth + ColumnGap),
                                     top + r * (boardHeight + RowGap), boardWidth, boardHeight);
                    m_places.push_back({sheetPage, i, answer, box,
                                        box.adjusted(Padding, Padding, -Padding, -Padding)});
                }
            }
            ++sheetPage;
            first = false;
        }
    };
    layOutSheet(false);
    m_questionPages = sheetPage;
    if (m_settings.answers != AnswerSheet::None)
        layOutSheet(true);
    m_answerPages = sheetPage - m_questionPages;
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
        const QString count = u"全"_s % WideDigits(int64_t(m_questions.size())) % u"問"_s;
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
        if (place.page != page)
            continue;
        painter.setPen(QPen(QColor(150, 150, 150), 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(place.box, 4, 4);
        painter.save();
        painter.translate(place.board.topLeft());
        const qreal scale = place.board.width() / PaperBoard::Size.width();
        painter.scale(scale, scale);
        PaperBoard(m_questions[std::size_t(place.question)], place.answer).draw(painter);
        painter.restore();
    }

    painter.setPen(Qt::black);
    painter.setFont(faceOf(9));
    const QFontMetricsF metrics(painter.font());
    const qreal baseline = size.height() - Margin - metrics.descent();
    // Each part counts its own pages: a pupil's handout ends at its last question.
    const QString folio =
        answer ? QString(u"解答 "_s % QString::number(page - m_questionPages + 1) % u" / "_s %
                         QString::number(m_answerPages))
               : QString(QString::number(page + 1) % u" / "_s % QString::number(m_questionPages));
    painter.drawText(QPointF(left, baseline), answer ? u"解答　"_s % kind : kind);
    painter.drawText(QPointF((left + right - metrics.horizontalAdvance(folio)) / 2, baseline),
                     folio);
    painter.drawText(QPointF(right - metrics.horizontalAdvance(number), baseline), number);
}

uint32_t RandomSheetNumber()
{
    return QRandomGenerator::global()->bounded(1u, MostSeed + 1);
}
