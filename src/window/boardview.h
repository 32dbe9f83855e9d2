// The board's view: its labels bound to the board model, drawn at the window's zoom.
#pragma once

#include "core/board.h"

#include <QObject>

#include <array>

class BoardLabel;
class QWidget;

// One label a slot, in an area inside the board's border, in board pixels times the zoom. A change
// of the model shows at once: caption, place, size, visibility and font; the bar that ends a line
// stands under the fraction stacked over it.
class BoardView : public QObject {
    Q_OBJECT
public:
    BoardView(const Board &board, QWidget *frame);

    // Lays the labels out again at a factor, inside the frame's contents.
    void zoom(double scale);

    BoardLabel *label(Slot slot) const { return m_slots[std::size_t(slot)]; }

private:
    void showSlot(Slot slot);
    // Stands every label where the board's layout puts it.
    void layOut();

    const Board &m_board;
    QWidget *m_frame;
    QWidget *m_area;
    std::array<BoardLabel *, SlotCount> m_slots{};
    double m_scale = 1;
};
