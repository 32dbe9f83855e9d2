// Reads a picture of the window as it opens (a screenshot of the real program, at any zoom, the
// layout centred in the window with margins where the window's aspect differs) and checks what
// the class sees: every start-up caption of the board in its colour, roughly as
// wide as its box, each fraction over its bar, and, given a reference picture, the same window.
// Usage: boardink SHOT.png [REFERENCE.png]. Prints what it measured; exits 1 on a fault.
// boardink --count SHOT.png X Y W H R G B prints how many pixels of colour (R, G, B) lie in the
// box (X, Y, W, H) of the layout's window pixels, wherever and however large the layout is drawn.
// boardink --fractions SHOT.png reads the fractions of any board, the question's in black and the
// answer's in red: each numerator's and denominator's ink against its bar's, in window pixels.
// It prints one line a fraction ("none" for a board without one) and exits 1 when the three do
// not stand on one centre within 4 px.
// boardink --whole SHOT.png reads a picture of the whole window at any scale: every control that
// has a colour of its own fills its box with it, inside the picture, each panel's edges are
// straight, and nothing in the window is a block of black larger than a stroke of the board's
// largest glyphs.
#include "../ink.h"

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr QColor Black(0, 0, 0);
constexpr QColor Blue(0, 0, 255);
constexpr QColor Red(255, 0, 0);
constexpr QColor BoardYellow(255, 255, 128);

int faults = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::printf("FAULT: %s\n", what);
        ++faults;
    }
}

struct Picture {
    QImage image;
    double scale = 1; // device pixels to a pixel of the layout
    QPoint origin;    // where the layout begins, in device pixels
    QPoint board;     // the board's inner area, in device pixels

    QRect box(int left, int top, int width, int height) const
    {
        return QRect(board.x() + int(std::lround(left * scale)),
                     board.y() + int(std::lround(top * scale)), int(std::lround(width * scale)),
                     int(std::lround(height * scale)));
    }
    // A box of the window's layout, not of the board.
    QRect windowBox(int left, int top, int width, int height) const
    {
        return QRect(origin.x() + int(std::lround(left * scale)),
                     origin.y() + int(std::lround(top * scale)), int(std::lround(width * scale)),
                     int(std::lround(height * scale)));
    }
};

// A caption that sizes itself or fills its box: ink of its colour over most of that width.
void caption(const Picture &p, const char *name, QRect box, QColor colour, double widthShare)
{
    const Ink ink = InkIn(p.image, box, colour);
    std::printf("%-8s %6d ink pixels, %4d px wide in a box of %4d\n", name, ink.count,
                ink.bounds.width(), box.width());
    char what[160];
    std::snprintf(what, sizeof what, "%s has %d ink pixels, %d px wide", name, ink.count,
                  ink.bounds.width());
    check(ink.count >= 200 * p.scale * p.scale, what);
    check(ink.bounds.width() >= widthShare * box.width(), what);
}

// A fraction: the bar is the longest stroke of the line; above it the numerator, below it the
// denominator, each centred on it.
void fraction(const Picture &p, const char *name, QRect line, QRect over, QRect under,
              QColor colour)
{
    const Bar bar = BarIn(p.image, line, colour);
    const int margin = int(8 * p.scale);
    const auto near = [&](int x, int) { return x >= bar.left - margin && x <= bar.right + margin; };
    const Ink top =
        InkIn(p.image, over.intersected(QRect(0, 0, p.image.width(), bar.top)), colour, near);
    const Ink bottom = InkIn(
        p.image, under.intersected(QRect(0, bar.bottom + 1, p.image.width(), p.image.height())),
        colour, near);
    const double overOffset = (top.centreX() - bar.centreX()) / p.scale;
    const double underOffset = (bottom.centreX() - bar.centreX()) / p.scale;
    std::printf("%-8s bar %d..%d, numerator %d ink pixels %+.1f px, denominator %d ink pixels "
                "%+.1f px (window pixels)\n",
                name, bar.left, bar.right, top.count, overOffset, bottom.count, underOffset);
    char what[160];
    std::snprintf(what, sizeof what, "the fraction of %s does not stand over its bar", name);
    check(bar.found() && bar.length() >= 40 * p.scale, what);
    check(top.count >= 100 * p.scale * p.scale && bottom.count >= 100 * p.scale * p.scale, what);
    check(std::abs(overOffset) <= 6 && std::abs(underOffset) <= 6, what);
}

// The ink of colour c in box made of whole glyph strokes (8-connected pieces of ink) that lie
// wholly above row top or wholly below row bottom and reach into the columns left..right: a
// numerator or denominator, without the line's own glyphs beside the bar.
Ink piecesOver(const QImage &image, QRect box, QColor c, int left, int right, int top, int bottom,
               bool above)
{
    box &= image.rect();
    const int w = box.width(), h = box.height();
    std::vector<int> seen(std::size_t(w) * std::size_t(h), 0);
    const auto inked = [&](int x, int y) { return IsInk(image.pixel(x, y), c); };
    Ink all;
    std::vector<QPoint> stack, piece;
    for (int y0 = box.top(); y0 <= box.bottom(); ++y0) {
        for (int x0 = box.left(); x0 <= box.right(); ++x0) {
            int &mark =
                seen[std::size_t(y0 - box.top()) * std::size_t(w) + std::size_t(x0 - box.left())];
            if (mark || !inked(x0, y0))
                continue;
            mark = 1;
            stack.assign(1, QPoint(x0, y0));
            piece.clear();
            QRect bounds(x0, y0, 1, 1);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                piece.push_back(p);
                bounds |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!box.contains(q))
                            continue;
                        int &m = seen[std::size_t(q.y() - box.top()) * std::size_t(w) +
                                      std::size_t(q.x() - box.left())];
                        if (!m && inked(q.x(), q.y())) {
                            m = 1;
                            stack.push_back(q);
                        }
                    }
                }
            }
            const bool side = above ? bounds.bottom() < top : bounds.top() > bottom;
            if (!side || bounds.right() < left || bounds.left() > right || piece.size() < 4)
                continue;
            all.count += int(piece.size());
            all.bounds = all.bounds.isEmpty() ? bounds : all.bounds | bounds;
        }
    }
    (void)h;
    return all;
}

// The fraction of a line, if it has one: its bar the line's longest stroke, with whole glyphs
// above and below it. Returns whether one was found.
bool anyFraction(const Picture &p, const char *name, QRect line, QRect over, QRect under,
                 QColor colour)
{
    const Bar bar = BarIn(p.image, line, colour);
    if (!bar.found() || bar.length() < 40 * p.scale)
        return false;
    const Ink top =
        piecesOver(p.image, over, colour, bar.left, bar.right, bar.top, bar.bottom, true);
    const Ink bottom =
        piecesOver(p.image, under, colour, bar.left, bar.right, bar.top, bar.bottom, false);
    if (top.count < 50 * p.scale * p.scale || bottom.count < 50 * p.scale * p.scale)
        return false;
    const double overOffset = (top.centreX() - bar.centreX()) / p.scale;
    const double underOffset = (bottom.centreX() - bar.centreX()) / p.scale;
    std::printf("fraction %s: numerator %+.1f, denominator %+.1f px from the bar\n", name,
                overOffset, underOffset);
    char what[160];
    std::snprintf(what, sizeof what, "the fraction of %s does not stand on one centre", name);
    check(std::abs(overOffset) <= 4 && std::abs(underOffset) <= 4 &&
              std::abs(overOffset - underOffset) <= 4,
          what);
    return true;
}

// How many pixels an edge of the prompt's strokes takes from the board's colour to the ink's,
// on average over the rows of its box: about one where text is drawn at the screen's pixels,
// about the zoom where a smaller picture is blown up.
double edgeWidth(const Picture &p)
{
    const QRect box = p.box(32, 248, 573, 80) & p.image.rect();
    const auto dark = [](QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3.0; };
    const double paper = dark(qRgb(255, 255, 128)), ink = 0;
    long long edges = 0, between = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int run = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            const double level = (paper - dark(p.image.pixel(x, y))) / (paper - ink);
            if (level > 0.1 && level < 0.9) {
                ++run;
            } else if (run > 0) {
                ++edges;
                between += run;
                run = 0;
            }
        }
    }
    return edges ? double(between) / double(edges) : 0;
}

// The share of pixels that differ by more than a shade from the reference.
double differingShare(const QImage &a, const QImage &b)
{
    long long differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!IsInk(a.pixel(x, y), QColor(b.pixel(x, y)), 48))
                ++differ;
        }
    }
    return double(differ) / (double(a.width()) * a.height());
}

// The side of the largest square of black in box, in device pixels: a caption's strokes are
// narrow, a part of the window left unpainted is a block.
int largestBlack(const QImage &image, QRect box)
{
    box &= image.rect();
    std::vector<int> above(std::size_t(box.width()) + 1, 0), row(above.size(), 0);
    int largest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const auto i = std::size_t(x - box.left()) + 1;
            row[i] = IsInk(image.pixel(x, y), Black, 32)
                         ? std::min({above[i], above[i - 1], row[i - 1]}) + 1
                         : 0;
            largest = std::max(largest, row[i]);
        }
        std::swap(above, row);
    }
    return largest;
}

// A control of the window that is painted in a colour of its own, in window pixels of the layout.
struct Control {
    const char *name;
    QRect box;
    QColor colour;
};

// The window's share of a box in colour c: the whole box counts, inside the picture or not.
double shareOf(const Picture &p, QRect box, QColor c)
{
    const int area = box.width() * box.height();
    return area > 0 ? double(InkIn(p.image, box, c).count) / area : 0;
}

int whole(const Picture &p)
{
    const Control controls[] = {
        {"Label1", {16, 16, 140, 48}, QColor(0, 255, 0)},
        {"Command2", {1008, 16, 73, 49}, QColor(128, 255, 255)},
        {"Picture1", {16, 80, 1073, 385}, BoardYellow},
        {"Shape2", {16, 488, 193, 97}, QColor(128, 255, 255)},
        {"Shape3", {216, 488, 193, 97}, QColor(128, 255, 255)},
        {"Shape1", {416, 488, 193, 97}, QColor(128, 255, 255)},
        {"Command3", {624, 552, 113, 33}, QColor(255, 192, 128)},
        {"Command1", {752, 488, 113, 97}, QColor(255, 128, 0)},
        {"Combo1", {1024, 512, 65, 27}, QColor(255, 255, 255)},
        {"Combo2", {1024, 552, 65, 27}, QColor(255, 255, 255)},
    };
    // Around its caption and marks, most of a control shows its colour; a couple of pixels in
    // from each side, as borders and frames are drawn in colours of their own.
    constexpr double Share = 0.7;
    const int in = int(std::lround(2 * p.scale));
    for (const Control &c : controls) {
        const QRect box = p.windowBox(c.box.x(), c.box.y(), c.box.width(), c.box.height())
                              .adjusted(in, in, -in, -in);
        const double share = shareOf(p, box, c.colour);
        std::printf("%-8s %5.1f %% of its box in its colour\n", c.name, 100 * share);
        char what[160];
        std::snprintf(what, sizeof what, "%s is cut or not drawn in its box", c.name);
        check(p.image.rect().contains(box) && share >= Share, what);
    }
    // A panel holds its option buttons inside its border: its bottom and right edges are straight,
    // with no button standing out of them by a pixel.
    const QColor green(0, 128, 0);
    for (const Control &c : controls) {
        if (std::strncmp(c.name, "Shape", 5) != 0)
            continue;
        const QRect box = p.windowBox(c.box.x(), c.box.y(), c.box.width(), c.box.height());
        // The last pixel that is not the window's green, looking in from a few pixels outside.
        const auto edge = [&](QPoint from, QPoint step) {
            QPoint at = from;
            for (int k = 0;
                 k < 8 && p.image.rect().contains(at) && IsInk(p.image.pixel(at), green, 8); ++k)
                at -= step;
            return at;
        };
        const int reach = int(std::lround(4 * p.scale)) + 2;
        QSet<int> bottoms, rights;
        for (int x = box.left() + reach; x <= box.right() - reach; ++x)
            bottoms.insert(edge(QPoint(x, box.bottom() + 3), QPoint(0, 1)).y());
        for (int y = box.top() + reach; y <= box.bottom() - reach; ++y)
            rights.insert(edge(QPoint(box.right() + 3, y), QPoint(1, 0)).x());
        std::printf("%-8s bottom edge on %lld row(s), right edge on %lld column(s)\n", c.name,
                    qsizetype(bottoms.size()), qsizetype(rights.size()));
        char what[160];
        std::snprintf(what, sizeof what, "%s's edges are not straight", c.name);
        check(bottoms.size() == 1 && rights.size() == 1, what);
    }
    // The thickest strokes of the board's black glyphs hold a square of some 10 pixels at 1x.
    const int black = largestBlack(p.image, p.image.rect());
    std::printf("largest block of black: %d px square, %.1f px of the layout\n", black,
                black / p.scale);
    check(black <= 16 * p.scale + 2, "a block of black stands in the window");
    std::printf("%s\n", faults ? "FAILED" : "whole");
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool fractions = argc == 3 && std::strcmp(argv[1], "--fractions") == 0;
    const bool wholeWindow = argc == 3 && std::strcmp(argv[1], "--whole") == 0;
    if (fractions || wholeWindow) {
        ++argv;
        --argc;
    }
    const bool counting = argc >= 2 && std::strcmp(argv[1], "--count") == 0;
    if (counting) {
        if (argc != 10) {
            std::fprintf(stderr, "usage: boardink --count SHOT.png X Y W H R G B\n");
            return 2;
        }
        ++argv;
        --argc;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: boardink SHOT.png [REFERENCE.png]\n");
        return 2;
    }
    Picture p;
    p.image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (p.image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // The layout fills the window at one factor, its aspect kept, centred.
    p.scale = std::min(p.image.width() / 1108.0, p.image.height() / 598.0);
    p.origin = QPoint((p.image.width() - int(std::lround(1108 * p.scale))) / 2,
                      (p.image.height() - int(std::lround(598 * p.scale))) / 2);
    if (!counting && !fractions && !wholeWindow)
        std::printf("%s: %dx%d, %.2fx, layout at %d,%d\n", argv[1], p.image.width(),
                    p.image.height(), p.scale, p.origin.x(), p.origin.y());
    // The board's inner area begins where its yellow does, inside its border.
    const QPoint corner = p.origin + QPoint(int(16 * p.scale), int(80 * p.scale));
    int inset = 0;
    while (inset < 12 && !IsInk(p.image.pixel(corner + QPoint(inset, inset)), BoardYellow, 0))
        ++inset;
    check(inset < 12, "no board");
    p.board = corner + QPoint(inset, inset);
    if (counting) {
        const auto n = [&](int i) { return std::atoi(argv[i]); };
        std::printf(
            "%d\n",
            InkIn(p.image, p.windowBox(n(2), n(3), n(4), n(5)), QColor(n(6), n(7), n(8))).count);
        return 0;
    }

    if (wholeWindow)
        return whole(p);

    if (fractions) {
        // The question's line and its fraction above the prompt; the answer's, in red, on the
        // right.
        const bool question = anyFraction(p, "question", p.box(192, 48, 424, 97),
                                          p.box(192, 0, 424, 145), p.box(192, 48, 424, 190), Black);
        const bool answer = anyFraction(p, "answer", p.box(688, 232, 380, 97),
                                        p.box(688, 150, 380, 179), p.box(688, 232, 380, 150), Red);
        if (!question && !answer)
            std::printf("none\n");
        return faults ? 1 : 0;
    }

    // The start-up board, in its labels' boxes; where a fraction's labels lie over a line, the
    // line's own ink is read left of them.
    caption(p, "Label9", p.box(8, 8, 169, 57), Blue, 0.7);
    caption(p, "Label2_0", p.box(192, 48, 160, 97), Black, 0.7);
    caption(p, "Label8", p.box(616, 72, 299, 80), Black, 0.85);
    caption(p, "Label3", p.box(32, 248, 573, 80), Black, 0.85);
    caption(p, "Label4_0", p.box(688, 232, 140, 97), Red, 0.6);
    fraction(p, "Label2", p.box(192, 48, 423, 97), p.box(360, 0, 161, 97), p.box(408, 96, 66, 97),
             Black);
    fraction(p, "Label4", p.box(688, 232, 365, 97), p.box(832, 184, 161, 97),
             p.box(880, 280, 66, 97), Red);

    const double edge = edgeWidth(p);
    std::printf("edges of the prompt's strokes: %.2f px wide\n", edge);
    check(edge > 0 && edge <= 2.5, "the text is not drawn at the screen's pixels");

    if (argc >= 3) {
        const QImage reference =
            QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        check(reference.size() == p.image.size(), "the picture and the reference differ in size");
        if (reference.size() == p.image.size()) {
            const double share = differingShare(p.image, reference);
            std::printf("against %s: %.3f %% of the pixels differ\n", argv[2], 100 * share);
            check(share <= 0.002, "the window differs from the reference");
        }
    }
    std::printf("%s\n", faults ? "FAILED" : "drawn");
    return faults ? 1 : 0;
}
