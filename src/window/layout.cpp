// Every control of the window: kind, caption, place, colours and font.
#include "layout.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using K = ControlKind;
using S = Sizing;

constexpr QColor none;
constexpr QColor panel(128, 255, 255);
constexpr QColor green(0, 128, 0);
constexpr QColor white(255, 255, 255);
constexpr QColor blue(0, 0, 255);
constexpr QColor boardYellow(255, 255, 128);
constexpr QColor red(255, 0, 0);

const std::array<ControlRow, 29> Window{{
    {u"Shape3", K::Shape, u"", {216, 488, 193, 97}, panel, QColor(192, 255, 255)},
    {u"Shape2", K::Shape, u"", {16, 488, 193, 97}, panel, QColor(192, 255, 255)},
    {u"Label1",
     K::Label,
     u"ルミナド",
     {16, 16, 225, 48},
     QColor(0, 255, 0),
     QColor(0, 64, 0),
     36,
     false,
     S::ToCaption},
    {u"Label5",
     K::Label,
     u"問題が出る速さ",
     {968, 488, 106, 16},
     green,
     white,
     12,
     false,
     S::ToCaption},
    {u"Label6", K::Label, u"出題数", {968, 552, 48, 16}, green, white, 12, false, S::ToCaption},
    {u"Shape1", K::Shape, u"", {416, 488, 193, 97}, panel, QColor(0, 255, 255)},
    {u"Label7_0", K::Label, u"比例と反比例", {432, 496, 129, 33}, panel, blue, 14.25, true},
    {u"Label7_1", K::Label, u"比例", {32, 496, 65, 25}, panel, blue, 14.25, true},
    {u"Label7_2", K::Label, u"反比例", {232, 496, 65, 25}, panel, blue, 14.25, true},
    {u"Label10",
     K::Label,
     u"停止中",
     {632, 520, 97, 25},
     green,
     QColor(255, 255, 0),
     15.75,
     false,
     S::FixedWidth},
    {u"Picture1", K::Board, u"", {16, 80, 1073, 385}, boardYellow, none, 150},
    {u"Command1", K::Button, u"スタート", {752, 488, 113, 97}, QColor(255, 128, 0), none, 18},
    {u"Command2", K::Button, u"終了", {1008, 16, 73, 49}, panel, none, 12},
    {u"Command3", K::Button, u"停止／再開", {624, 552, 113, 33}, QColor(255, 192, 128), none, 12},
    {u"Combo1", K::Combo, u"1.0", {1024, 512, 65, 27}, none, none, 14.25},
    {u"Combo2", K::Combo, u"10", {1024, 552, 65, 27}, none, none, 14.25},
    {u"Option1_0", K::Option, u"比例定数", {32, 520, 97, 33}, panel, none, 12},
    {u"Option1_1", K::Option, u"式", {128, 520, 49, 33}, panel, none, 12},
    {u"Option1_2", K::Option, u"ｙの値R", {128, 552, 73, 33}, panel, none, 12},
    {u"Option1_3", K::Option, u"比例定数", {232, 520, 97, 33}, panel, none, 12},
    {u"Option1_4", K::Option, u"式", {328, 520, 41, 33}, panel, none, 12},
    {u"Option1_5", K::Option, u"ｙの値R", {328, 552, 73, 33}, panel, none, 12},
    {u"Option1_6", K::Option, u"比例定数", {432, 520, 97, 33}, panel, none, 12},
    {u"Option1_7", K::Option, u"式", {528, 520, 73, 33}, panel, none, 12},
    {u"Option1_8", K::Option, u"ｙの値R", {528, 552, 73, 33}, panel, none, 12},
    {u"Option1_9", K::Option, u"ｙの値f", {32, 552, 89, 33}, panel, none, 12},
    {u"Option1_10", K::Option, u"ｙの値f", {232, 552, 89, 33}, panel, none, 12},
    {u"Check1", K::Check, u"答えあり", {880, 520, 89, 17}, green, white, 12},
    {u"Check2", K::Check, u"音なし", {880, 552, 81, 15}, green, white, 12},
}};

// Bottom up: the prompt line lies lowest, the answer's fraction on top.
const std::array<ControlRow, 9> Board{{
    {u"Label3",
     K::Label,
     u"",
     {32, 248, 573, 80},
     boardYellow,
     QColor(0, 0, 0),
     60,
     false,
     S::ToCaption},
    {u"Label2_0", K::Label, u"", {192, 48, 423, 97}, boardYellow, none, 72, false, S::ToCaption},
    {u"Label2_2",
     K::Label,
     u"",
     {408, 96, 66, 97},
     boardYellow,
     none,
     72,
     false,
     S::ToCaption,
     false},
    {u"Label2_1",
     K::Label,
     u"",
     {360, 0, 161, 97},
     boardYellow,
     none,
     72,
     false,
     S::FixedWidth,
     false},
    {u"Label8", K::Label, u"", {616, 72, 299, 80}, boardYellow, none, 60, false, S::ToCaption},
    {u"Label9", K::Label, u"", {8, 8, 169, 57}, boardYellow, blue, 36},
    {u"Label4_0", K::Label, u"", {688, 232, 365, 97}, boardYellow, red, 72, false, S::ToCaption},
    {u"Label4_1",
     K::Label,
     u"",
     {832, 184, 161, 97},
     boardYellow,
     red,
     72,
     false,
     S::FixedWidth,
     false},
    {u"Label4_2",
     K::Label,
     u"",
     {880, 280, 66, 97},
     boardYellow,
     red,
     72,
     false,
     S::ToCaption,
     false},
}};

// The face the layout was drawn in, its English name, and the Japanese Gothics nearest to it.
constexpr std::array<QStringView, 5> Faces{
    u"ＭＳ Ｐゴシック", u"MS PGothic", u"IPAPGothic", u"IPAGothic", u"Noto Sans CJK JP",
};

constexpr std::array<QStringView, 19> Tabs{
    u"Picture1",  u"Command1",  u"Command2",   u"Combo1",    u"Combo2",
    u"Option1_0", u"Option1_1", u"Option1_2",  u"Option1_3", u"Option1_4",
    u"Check1",    u"Check2",    u"Option1_5",  u"Option1_6", u"Option1_7",
    u"Option1_8", u"Option1_9", u"Option1_10", u"Command3",
};

} // namespace

int ScaledPixelSize(double pt, double scale)
{
    return std::max(1, int(std::lround(PixelSize(pt) * scale)));
}

QString FirstInstalledFace(const QStringList &installed)
{
    for (const QStringView face : Faces) {
        if (installed.contains(face))
            return face.toString();
    }
    return u"sans-serif"_s;
}

QFont Face(double pt, bool bold, double scale)
{
    // Looked up once. A font that names the whole list makes Qt go through the families it
    // does not find, and their fallbacks, for every size and weight of the layout.
    static const QString family = FirstInstalledFace(QFontDatabase::families());
    QFont font(family);
    font.setPixelSize(ScaledPixelSize(pt, scale));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

std::span<const ControlRow> WindowControls()
{
    return Window;
}

std::span<const ControlRow> BoardLabels()
{
    return Board;
}

std::span<const QStringView> TabOrder()
{
    return Tabs;
}
