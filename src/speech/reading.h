// What a screen reader is to say for the board: its lines read as a Japanese teacher reads them
// aloud, not as their characters stand.
#pragma once

#include "core/fractionbar.h"

#include <QString>
#include <QStringView>

#include <array>

class Board;

// One character of the board and how it is read. A synthesiser reads χ as カイ and a hyphen as
// a hyphen; the reveal dots, brackets and blanks are not read at all.
struct ReadingRule {
    QChar shown;
    QStringView spoken;
};

// The fraction bar (FractionBar) is read as the fraction stacked over it: "３分の１", denominator
// first.

inline constexpr std::array<ReadingRule, 10> ReadingRules{{
    {u'ｙ', u" ワイ "},
    {u'χ', u" エックス "},
    {u'=', u" イコール "},
    {u'＝', u" イコール "},
    // A minus goes straight onto the number after it: マイナス３, マイナス３分の１.
    {u'-', u" マイナス"},
    {u'・', u" "},
    {u'【', u" "},
    {u'】', u" "},
    {u'　', u" "},
    {FractionBar, u" "},
}};

// A line as it is read: every character of the rules replaced by its reading, whatever a
// Japanese voice reads right (第１０問, whole numbers in full-width digits, kana) left as it
// stands, blanks run together. The bar that a fraction stands over is read as that fraction
// when both its numerator and denominator show something; a bar with nothing over it is left
// out.
QString readLine(QStringView line, QStringView numerator = {}, QStringView denominator = {});

// The board's parts as they are read, each empty when it shows nothing: the question number,
// the formula line with the fraction stacked over it and "について" when it shows, the prompt,
// and the answer with its fraction.
struct BoardReading {
    QString number;
    QString formula;
    QString prompt;
    QString answer;
};
BoardReading readBoard(const Board &board);
