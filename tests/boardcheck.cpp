// An independent reading of a finished question on the board, written from the drill's rules
// rather than from its code.
#include "boardcheck.h"

#include "core/board.h"

#include <QRegularExpression>

#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The rows of the inverse-proportion value tables: the constant and its six x values.
constexpr std::array<std::array<int, 7>, 7> InverseRows{{
    {2, 1, 2, 3, 4, 5, 6},
    {4, 1, 2, 4, 6, 8, 12},
    {6, 1, 2, 3, 4, 6, 12},
    {8, 1, 2, 4, 8, 10, 16},
    {9, 1, 3, 6, 9, 12, 18},
    {10, 1, 2, 5, 10, 15, 20},
    {12, 1, 2, 3, 4, 6, 12},
}};

// The brackets make a capture group, so each use of D in a pattern moves the numbers of the groups
// after it up by one.
const QString D = u"([０-９]+)"_s; // full-width digits

// The value of full-width digits; -1 when the text is not a plain number (or has a leading 0).
int64_t wide(const QString &text)
{
    if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text[0] == u'０'))
        return -1;
    int64_t v = 0;
    for (QChar c : text) {
        if (c < u'０' || c > u'９')
            return -1;
        // "１２" gives 1, then 1 * 10 + 2 = 12. The limit of six digits above keeps v far from
        // overflow.
        v = v * 10 + (c.unicode() - u'０');
    }
    return v;
}

// Writes a number in full-width digits: adding 0xFEE0 takes '0' (U+0030) to '０' (U+FF10). The
// boards write their minus as a plain '-', so callers pass the absolute value and put the sign in
// front themselves.
QString W(int64_t v)
{
    QString s = QString::number(v);
    for (QChar &c : s)
        c = QChar(c.unicode() + 0xFEE0);
    return s;
}

// Compares the labels of one board with what a question may show. Each check returns a bool, so
// checks are chained with && and the first mismatch ends the chain. The functions below fill a
// Question through a Reader and copy its error at the end; an empty error means that the whole
// reading fitted.
struct Reader {
    const Board &b;
    QString error;

    bool fail(const QString &what)
    {
        // Keeps the first message, since later failures may only follow from it. The result is
        // false so that callers can return it directly.
        if (error.isEmpty())
            error = what;
        return false;
    }
    bool expect(bool ok, const QString &what) { return ok || fail(what); }
    bool captionIs(Slot s, const QString &text, const char *name)
    {
        return expect(b.caption(s) == text, u"%1 reads '%2', not '%3'"_s.arg(
                                                QLatin1StringView(name), b.caption(s), text));
    }
    bool shown(Slot s, bool visible, const char *name)
    {
        // The message names the state found, which on failure is the opposite of the one asked
        // for: visible == true reports "hidden".
        return expect(
            b.visible(s) == visible,
            u"%1 is %2"_s.arg(QLatin1StringView(name), visible ? u"hidden"_s : u"shown"_s));
    }
    bool lefts(Slot top, float topLeft, Slot bottom, float bottomLeft)
    {
        // Exact comparison works because the positions passed in are whole numbers small enough
        // for float to hold exactly.
        return expect(b.left(top) == topLeft && b.left(bottom) == bottomLeft,
                      u"fraction at %1/%2, not %3/%4"_s.arg(b.left(top))
                          .arg(b.left(bottom))
                          .arg(topLeft)
                          .arg(bottomLeft));
    }

    // y = a·x written on Label2_0: a whole constant in 1..most, or ±1/d with d in 2..mostDen.
    bool directFormula(int most, int mostDen, Question &q)
    {
        const QString line = b.caption(Slot::Label2_0);
        // Group 1 is everything after the equals sign, group 2 the minus and group 3 the digits:
        // "ｙ = -３χ" gives " -３χ", "-" and "３", so a becomes -3. The forms without digits stand for
        // 1 and -1.
        static const QRegularExpression whole(u"^ｙ =(χ| -χ| (-?)%1χ)$"_s.arg(D));
        static const QRegularExpression frac(u"^ｙ = (-?)－χ$"_s);
        if (auto m = whole.match(line); m.hasMatch()) {
            int64_t a = 1;
            if (m.captured(1) == u" -χ"_s)
                a = -1;
            else if (m.captured(1) != u"χ"_s) {
                a = wide(m.captured(3));
                // A written "１" is refused, because a constant of 1 or -1 appears without a digit.
                // The -1 that wide() gives for a leading zero fails here too.
                if (!expect(a >= 2 && a <= most, u"constant %1 out of range"_s.arg(a)))
                    return false;
                if (!m.captured(2).isEmpty())
                    a = -a;
            }
            q.a = Rational::of(a, 1);
            return shown(Slot::Label2_1, false, "Label2(1)") &&
                   shown(Slot::Label2_2, false, "Label2(2)");
        }
        if (auto m = frac.match(line); m.hasMatch()) {
            const bool negative = !m.captured(1).isEmpty();
            const int64_t d = wide(b.caption(Slot::Label2_2));
            q.fraction = true;
            q.a = Rational::of(negative ? -1 : 1, d);
            // The minus on the line pushes the stacked digits to the right, so a negative constant
            // has them at 360 and 408 instead of 315 and 358. q is filled before these checks and
            // counts only if they pass.
            return shown(Slot::Label2_1, true, "Label2(1)") &&
                   shown(Slot::Label2_2, true, "Label2(2)") &&
                   captionIs(Slot::Label2_1, u"1"_s, "Label2(1)") &&
                   expect(d >= 2 && d <= mostDen, u"denominator %1 out of range"_s.arg(d)) &&
                   (negative ? lefts(Slot::Label2_1, 360, Slot::Label2_2, 408)
                             : lefts(Slot::Label2_1, 315, Slot::Label2_2, 358));
        }
        return fail(u"formula line '%1'"_s.arg(line));
    }

    // y = a / x as a stacked fraction; returns |a|.
    bool inverseFormula(float posX, float negX, Question &q, bool tableConstant)
    {
        const QString line = b.caption(Slot::Label2_0);
        static const QRegularExpression re(u"^ｙ = (-?)－$"_s);
        const auto m = re.match(line);
        if (!m.hasMatch())
            return fail(u"formula line '%1'"_s.arg(line));
        const bool negative = !m.captured(1).isEmpty();
        const int64_t a = wide(b.caption(Slot::Label2_1));
        // Without tableConstant the constant is 1 to 9; with it, the constant must head a row of
        // InverseRows. So 5 passes only the first test and 12 only the second.
        bool inRange = a >= 1 && a <= 9;
        if (tableConstant) {
            inRange = false;
            for (const auto &row : InverseRows)
                inRange = inRange || row[0] == a;
        }
        q.a = Rational::of(negative ? -a : a, 1);
        // The constant stands above and χ below. posX and negX are the left edges of χ without and
        // with a minus, since they differ between the kinds of question.
        return expect(inRange, u"constant %1 out of range"_s.arg(a)) &&
               shown(Slot::Label2_1, true, "Label2(1)") &&
               shown(Slot::Label2_2, true, "Label2(2)") &&
               captionIs(Slot::Label2_2, u"χ"_s, "Label2(2)") &&
               (negative ? lefts(Slot::Label2_1, 360, Slot::Label2_2, negX)
                         : lefts(Slot::Label2_1, 315, Slot::Label2_2, posX));
    }

    // "χ = " [-] digits " のとき ・・・" on Label3.
    bool prompt(Question &q)
    {
        // Group 1 is the minus and group 2 the digits: "χ = -４ のとき ・・・" gives x = -4.
        static const QRegularExpression re(u"^χ = (-?)%1 のとき ・・・$"_s.arg(D));
        const auto m = re.match(b.caption(Slot::Label3));
        if (!m.hasMatch())
            return fail(u"prompt '%1'"_s.arg(b.caption(Slot::Label3)));
        q.x = wide(m.captured(2));
        if (!m.captured(1).isEmpty()) {
            if (!expect(q.x != 0, u"a minus before zero"_s))
                return false;
            q.x = -q.x;
        }
        return true;
    }

    // The y-value answer: a whole number on the line, or a fraction in lowest terms.
    bool yAnswer(Rational y, bool answered)
    {
        // Before the answer is given the line must be empty and both parts of the fraction hidden.
        if (!answered)
            return captionIs(Slot::Label4_0, QString(), "Label4(0)") &&
                   shown(Slot::Label4_1, false, "Label4(1)") &&
                   shown(Slot::Label4_2, false, "Label4(2)");
        // Relies on Rational keeping the sign in num and having den 1 for a whole value. For y =
        // -3/2 the line holds the minus and the bar, and the other two labels hold "３" and "２".
        const bool negative = y.num < 0;
        const int64_t p = std::abs(y.num);
        if (y.den == 1)
            return captionIs(Slot::Label4_0, (negative ? u" ｙ = -"_s : u" ｙ = "_s) + W(p),
                             "Label4(0)") &&
                   shown(Slot::Label4_1, false, "Label4(1)") &&
                   shown(Slot::Label4_2, false, "Label4(2)");
        return captionIs(Slot::Label4_0, negative ? u" ｙ = -－"_s : u" ｙ = －"_s, "Label4(0)") &&
               shown(Slot::Label4_1, true, "Label4(1)") &&
               shown(Slot::Label4_2, true, "Label4(2)") &&
               captionIs(Slot::Label4_1, W(p), "Label4(1)") &&
               captionIs(Slot::Label4_2, W(y.den), "Label4(2)") &&
               (negative ? lefts(Slot::Label4_1, 885, Slot::Label4_2, 930)
                         : lefts(Slot::Label4_1, 835, Slot::Label4_2, 880));
    }

    // "χ= " [-] |x| " のとき ｙ= " [-] |y| " ・・・" on Label2_0.
    bool pairLine(int64_t &x, int64_t &y)
    {
        // arg() puts D in both places, so groups 1 and 2 are the sign and digits of x, and 3 and 4
        // those of y: "χ= -２ のとき ｙ= ６ ・・・" gives -2 and 6.
        static const QRegularExpression re(u"^χ= (-?)%1 のとき ｙ= (-?)%1 ・・・$"_s.arg(D));
        const auto m = re.match(b.caption(Slot::Label2_0));
        if (!m.hasMatch())
            return fail(u"question line '%1'"_s.arg(b.caption(Slot::Label2_0)));
        x = wide(m.captured(2));
        y = wide(m.captured(4));
        // Also stops the -1 that wide() gives for unreadable digits, before the signs are applied.
        // Callers can then divide by x.
        if (!expect(x > 0 && y > 0, u"a zero in the pair"_s))
            return false;
        if (!m.captured(1).isEmpty())
            x = -x;
        if (!m.captured(3).isEmpty())
            y = -y;
        return true;
    }
};

Question constantDirect(const Board &b, bool answered)
{
    Question q;
    Reader r{b, {}};
    // Whole constants up to 9 and denominators from 2 to 9. If the question itself does not fit,
    // the answer is not looked at.
    if (r.directFormula(9, 9, q) && r.captionIs(Slot::Label3, u"比例定数は ・・・"_s, "Label3")) {
        const bool negative = q.a.num < 0;
        if (!q.fraction) {
            // The minus takes the place of the fifth space, so the digit stays in the same column:
            // 3 reads "     ３" and -3 reads "    -３".
            const QString answer =
                answered ? (negative ? u"    -"_s : u"     "_s) + W(std::abs(q.a.num)) : QString();
            // The value of this chain is dropped on purpose: a failed check has already left its
            // message in r.error.
            r.captionIs(Slot::Label4_0, answer, "Label4(0)") &&
                r.shown(Slot::Label4_1, false, "Label4(1)") &&
                r.shown(Slot::Label4_2, false, "Label4(2)");
        } else {
            const QString answer = answered ? (negative ? u"   -－"_s : u"     －"_s) : QString();
            // For a fraction the two parts are visible even before the answer, only with empty
            // captions, unlike in formulaDirect, where they are hidden until then.
            r.captionIs(Slot::Label4_0, answer, "Label4(0)") &&
                r.shown(Slot::Label4_1, true, "Label4(1)") &&
                r.shown(Slot::Label4_2, true, "Label4(2)") &&
                r.captionIs(Slot::Label4_1, answered ? u"1"_s : QString(), "Label4(1)") &&
                r.captionIs(Slot::Label4_2, answered ? W(q.a.den) : QString(), "Label4(2)") &&
                r.lefts(Slot::Label4_1, 800, Slot::Label4_2, 850);
        }
    }
    q.error = r.error;
    return q;
}

Question constantInverse(const Board &b, bool answered)
{
    Question q;
    Reader r{b, {}};
    // The answer to this kind is always a whole number, so the parts of the fraction must be
    // hidden with or without it.
    if (r.inverseFormula(350, 400, q, false) &&
        r.captionIs(Slot::Label3, u"比例定数は ・・・"_s, "Label3")) {
        const QString answer =
            answered ? (q.a.num < 0 ? u"    -"_s : u"     "_s) + W(std::abs(q.a.num)) : QString();
        r.captionIs(Slot::Label4_0, answer, "Label4(0)") &&
            r.shown(Slot::Label4_1, false, "Label4(1)") &&
            r.shown(Slot::Label4_2, false, "Label4(2)");
    }
    q.error = r.error;
    return q;
}

Question formulaDirect(const Board &b, bool answered, bool presetsKept)
{
    Question q;
    Reader r{b, {}};
    int64_t x = 0;
    int64_t y = 0;
    // The heading on Label3 is compared only when presetsKept is set; the pair is needed in both
    // cases.
    if (!r.pairLine(x, y) || (presetsKept && !r.captionIs(Slot::Label3, u"【比例】"_s, "Label3"))) {
        q.error = r.error;
        return q;
    }
    q.x = x;
    // The constant is recovered from the pair, y / x, and the denominator tells the two forms
    // apart: x = 3, y = -6 gives -2, while x = 6, y = 2 gives 1/3.
    const Rational a = Rational::of(y, x);
    if (a.den == 1) {
        // A whole constant: y = a·x with |a| and |x| in 1..9.
        q.a = a;
        r.expect(std::abs(a.num) <= 9 && std::abs(x) <= 9,
                 u"pair %1, %2 out of range"_s.arg(x).arg(y));
        // 1 and -1 are written without a digit. A constant of -2 gives " -２χ", which makes the
        // full answer "ｙ = -２χ".
        QString tail = a.num == 1    ? u"χ"_s
                       : a.num == -1 ? u" -χ"_s
                       : a.num > 0   ? u" "_s + W(a.num) + u"χ"_s
                                     : u" -"_s + W(-a.num) + u"χ"_s;
        if (answered)
            r.captionIs(Slot::Label4_0, u"ｙ ="_s + tail, "Label4(0)");
        else
            r.captionIs(Slot::Label4_0, QString(), "Label4(0)");
        r.shown(Slot::Label4_1, false, "Label4(1)") && r.shown(Slot::Label4_2, false, "Label4(2)");
    } else {
        // A unit fraction ±1/d: x is k·d with k in 1..3, d in 2..6, so |y| = k.
        q.a = a;
        q.fraction = true;
        // x = -8, y = 2 gives -1/4 and passes with k = 2 and d = 4; x = 3, y = 2 gives 2/3 and
        // fails, because the numerator is not 1 or -1.
        r.expect(std::abs(a.num) == 1 && a.den >= 2 && a.den <= 6 && std::abs(y) <= 3,
                 u"pair %1, %2 is no unit fraction"_s.arg(x).arg(y));
        if (answered) {
            const bool negative = a.num < 0;
            r.captionIs(Slot::Label4_0, negative ? u"ｙ= -－χ"_s : u"ｙ= －χ"_s, "Label4(0)") &&
                r.shown(Slot::Label4_1, true, "Label4(1)") &&
                r.shown(Slot::Label4_2, true, "Label4(2)") &&
                r.captionIs(Slot::Label4_1, u"1"_s, "Label4(1)") &&
                r.captionIs(Slot::Label4_2, W(a.den), "Label4(2)") &&
                (negative ? r.lefts(Slot::Label4_1, 835, Slot::Label4_2, 880)
                          : r.lefts(Slot::Label4_1, 790, Slot::Label4_2, 830));
        } else {
            r.captionIs(Slot::Label4_0, QString(), "Label4(0)") &&
                r.shown(Slot::Label4_1, false, "Label4(1)") &&
                r.shown(Slot::Label4_2, false, "Label4(2)");
        }
    }
    q.error = r.error;
    return q;
}

Question formulaInverse(const Board &b, bool answered, bool presetsKept)
{
    Question q;
    Reader r{b, {}};
    int64_t x = 0;
    int64_t y = 0;
    if (!r.pairLine(x, y) ||
        (presetsKept && !r.captionIs(Slot::Label3, u"【反比例】"_s, "Label3"))) {
        q.error = r.error;
        return q;
    }
    q.x = x;
    // The constant is the product of the pair: x = -3, y = 4 gives -12. The limits on x and y
    // below keep its size within 40.
    q.a = Rational::of(x * y, 1);
    r.expect(std::abs(x) <= 5 && std::abs(y) <= 8, u"pair %1, %2 out of range"_s.arg(x).arg(y));
    if (answered) {
        const bool negative = q.a.num < 0;
        r.captionIs(Slot::Label4_0, negative ? u"ｙ= -－"_s : u"ｙ= －"_s, "Label4(0)") &&
            r.shown(Slot::Label4_1, true, "Label4(1)") &&
            r.shown(Slot::Label4_2, true, "Label4(2)") &&
            r.captionIs(Slot::Label4_1, W(std::abs(q.a.num)), "Label4(1)") &&
            r.captionIs(Slot::Label4_2, u"χ"_s, "Label4(2)") &&
            (negative ? r.lefts(Slot::Label4_1, 825, Slot::Label4_2, 870)
                      : r.lefts(Slot::Label4_1, 780, Slot::Label4_2, 820));
    } else {
        // Before the answer only the captions are compared, all three empty; whether the labels
        // are visible is not tested for this kind.
        r.captionIs(Slot::Label4_0, QString(), "Label4(0)") &&
            r.captionIs(Slot::Label4_1, QString(), "Label4(1)") &&
            r.captionIs(Slot::Label4_2, QString(), "Label4(2)");
    }
    q.error = r.error;
    return q;
}

Question yValueDirect(const Board &b, bool answered)
{
    Question q;
    Reader r{b, {}};
    // Whole constants up to 6, denominators up to 5, and x from -6 to 6 with zero allowed. For a =
    // -1/4 and x = 6 the expected y is -6/4, in lowest terms -3/2.
    if (r.directFormula(6, 5, q) && r.prompt(q) &&
        r.expect(std::abs(q.x) <= 6, u"x %1 out of range"_s.arg(q.x)))
        r.yAnswer(Rational::of(q.a.num * q.x, q.a.den), answered);
    q.error = r.error;
    return q;
}

Question yValueInverse(const Board &b, bool answered)
{
    Question q;
    Reader r{b, {}};
    if (r.inverseFormula(340, 390, q, true) && r.prompt(q)) {
        bool inRow = false;
        for (const auto &row : InverseRows) {
            if (row[0] != std::abs(q.a.num))
                continue;
            // Starts at 1 because column 0 is the constant itself. The table holds positive
            // numbers, so both signs are left out of the search: a = -8 with x = 10 is found in
            // the row of 8, and y is then -4/5.
            for (std::size_t k = 1; k < row.size(); ++k)
                inRow = inRow || row[k] == std::abs(q.x);
        }
        // x becomes the denominator of y, so zero must be ruled out before Rational::of is called.
        if (r.expect(q.x != 0 && inRow, u"x %1 is not in the row of %2"_s.arg(q.x).arg(q.a.num)))
            r.yAnswer(Rational::of(q.a.num, q.x), answered);
    }
    q.error = r.error;
    return q;
}

} // namespace

// Maps an option button's number to the kinds it can ask. 6, 7 and 8 mix a direct and an inverse
// kind, so they list two, the direct one first; ReadQuestion tries them in this order. An unknown
// number gives an empty list.
QList<Kind> KindsOf(int option)
{
    switch (option) {
    case 0:
        return {Kind::ConstantDirect};
    case 3:
        return {Kind::ConstantInverse};
    case 6:
        return {Kind::ConstantDirect, Kind::ConstantInverse};
    case 1:
        return {Kind::FormulaDirect};
    case 4:
        return {Kind::FormulaInverse};
    case 7:
        return {Kind::FormulaDirect, Kind::FormulaInverse};
    case 2:
        return {Kind::YValueRDirect};
    case 9:
        return {Kind::YValueFDirect};
    case 5:
        return {Kind::YValueRInverse};
    case 10:
        return {Kind::YValueFInverse};
    case 8:
        return {Kind::YValueRDirect, Kind::YValueRInverse};
    }
    return {};
}

Question ReadQuestion(Kind kind, const Board &board, bool answered, bool presetsKept)
{
    switch (kind) {
    case Kind::ConstantDirect:
        return constantDirect(board, answered);
    case Kind::ConstantInverse:
        return constantInverse(board, answered);
    case Kind::FormulaDirect:
        return formulaDirect(board, answered, presetsKept);
    case Kind::FormulaInverse:
        return formulaInverse(board, answered, presetsKept);
    // The R and F kinds look alike on a finished board and share one reading, so the caller's kind
    // alone tells them apart.
    case Kind::YValueRDirect:
    case Kind::YValueFDirect:
        return yValueDirect(board, answered);
    case Kind::YValueRInverse:
    case Kind::YValueFInverse:
        return yValueInverse(board, answered);
    }
    // Reached only by a value outside the enumeration.
    return {u"no such kind"_s, {}, 0, false};
}

// Tries the option's kinds in order and returns the first reading without an error, storing its
// kind in side unless that is null. If none fits, side is left alone.
Question ReadQuestion(int option, const Board &board, bool answered, Kind *side, bool presetsKept)
{
    const QList<Kind> kinds = KindsOf(option);
    if (kinds.isEmpty())
        return {u"no question kind for option %1"_s.arg(option), {}, 0, false};
    Question first;
    for (Kind kind : kinds) {
        Question q = ReadQuestion(kind, board, answered, presetsKept);
        if (q.error.isEmpty()) {
            if (side)
                *side = kind;
            return q;
        }
        // True only until the first failure is stored, so with two kinds the message returned is
        // that of the first.
        if (first.error.isEmpty())
            first = q;
    }
    return first;
}
