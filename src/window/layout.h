// The window's controls, one row each, in stacking order from the bottom up.
#pragma once

#include "core/board.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <span>

enum class ControlKind { Label, Shape, Board, Button, Option, Check, Combo };

enum class Sizing {
    Fixed,      // keeps its box
    ToCaption,  // takes the width and height of its caption
    FixedWidth, // keeps its box, caption centred
};

struct ControlRow {
    QStringView name; // the object name
    ControlKind kind;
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
std::span<const ControlRow> WindowControls();
// The board's labels, one a slot, in stacking order from the bottom up.
std::span<const BoardLabelRow> BoardLabels();
// The row of a slot's label.
const BoardLabelRow &BoardLabelOf(Slot slot);

// The object names of the controls that take the focus, in tab order.
std::span<const QStringView> TabOrder();
