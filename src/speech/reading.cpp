// The board read aloud.
#include "reading.h"

#include "core/board.h"

#include <QStringBuilder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The characters read, blanks not yet run together.
QString readCharacters(QStringView text)
{
    QString read;
    read.reserve(text.size() * 3);
    for (const QChar c : text) {
        const auto rule = std::find_if(ReadingRules.begin(), ReadingRules.end(),
                                       [c](const ReadingRule &r) { return r.shown == c; });
        if (rule != ReadingRules.end())
            read += rule->spoken;
        else
            read += c;
    }
    return read;
}

// A slot's caption as it shows: nothing when the slot is hidden.
QStringView shown(const Board &board, Slot slot)
{
    return board.visible(slot) ? QStringView(board.caption(slot)) : QStringView();
}

} // namespace

QString readLine(QStringView line, QStringView numerator, QStringView denominator)
{
    const QString over = readCharacters(numerator).simplified();
    const QString under = readCharacters(denominator).simplified();
    const qsizetype bar = line.indexOf(FractionBar);
    if (bar < 0 || over.isEmpty() || under.isEmpty())
        return readCharacters(line).simplified();
    // A line holds one bar, the one its fraction stands over; a minus before it reads
    // マイナス３分の１, as one word.
    return QString(readCharacters(line.first(bar)) % under % u"分の"_s % over % u' ' %
                   readCharacters(line.sliced(bar + 1)))
        .simplified();
}

BoardReading readBoard(const Board &board)
{
    BoardReading reading;
    reading.number = readCharacters(shown(board, Slot::Label9)).simplified();
    reading.formula = readLine(shown(board, Slot::Label2_0), shown(board, Slot::Label2_1),
                               shown(board, Slot::Label2_2));
    const QString about = readCharacters(shown(board, Slot::Label8)).simplified();
    if (!reading.formula.isEmpty() && !about.isEmpty())
        reading.formula += u' ' % about;
    reading.prompt = readCharacters(shown(board, Slot::Label3)).simplified();
    reading.answer = readLine(shown(board, Slot::Label4_0), shown(board, Slot::Label4_1),
                              shown(board, Slot::Label4_2));
    return reading;
}
