// The window's controls, one row each, in stacking order from the bottom up.
#pragma once

#include "core/board.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <span>

enum class ControlKind { Label, Shape, Board, Button, Option, Check, Combo };

// What a control is for, where the window gives it something to do or reads it.
enum class Role {
    None,
    PaceCaption,  // names the pace box
    CountCaption, // names the box of the number of questions
    Paused,       // 停止中, shown while the drill is paused
    Start,        // スタート
    Quit,         // 終了
    PauseResume,  // 停止／再開
    Pace,         // the pace box, Combo1
    Count,        // the box of the number of questions, Combo2
    Kind,         // an option button of a question kind, Option1(index)
    Answers,      // 答えあり, Check1
    Mute,         // 音なし, Check2
};

enum class Sizing {
    Fixed,      // keeps its box
    ToCaption,  // takes the width and height of its caption
    FixedWidth, // keeps its box, caption centred
};

struct ControlRow {
    QStringView name; // the object name
    ControlKind kind;
    Role role;
    int index; // of an option button in Option1; 0 for the rest
    QStringView caption;
    QRect place;   // window pixels; board pixels for the board's labels
    QColor back;   // invalid: the style's own
    QColor text;   // for a shape, its border; invalid: the style's own
    double pt = 0; // font size in points at 96 dpi
    bool bold = false;
    Sizing sizing = Sizing::Fixed;
    bool opaque = true;
};

// How the window draws the label of one of the board's slots. Its name is the slot's, and its
// caption, place, font size and visibility come from the board model.
struct BoardLabelRow {
    Slot slot;
    QSize box;   // board pixels at 1x, kept by a label that does not take its caption's size
    QColor back; // invalid: the style's own
    QColor text; // invalid: the style's own
    Sizing sizing = Sizing::Fixed;
    bool opaque = true;
};

// The controls on the window outside the board.
std::span<const ControlRow> windowControls();
// Where the line that says a number box cannot be read stands, in window pixels: above スタート
// and the boxes, over the green of the window, right-aligned to the boxes' edge.
inline constexpr QRect BoxMessagePlace{616, 466, 473, 22};
// The board's labels, one a slot, in stacking order from the bottom up.
std::span<const BoardLabelRow> boardLabels();
// The row of a slot's label.
const BoardLabelRow &boardLabelOf(Slot slot);

// The object names of the controls that take the focus, in tab order.
std::span<const QStringView> tabOrder();
