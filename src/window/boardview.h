// The board's view: its labels bound to the board model, drawn at the window's zoom.
#pragma once

#include "core/board.h"

#include <QFont>
#include <QObject>

#include <array>

class BoardLabel;
class QWidget;

// One label a slot, in an area inside the board's border, in board pixels times the zoom. The
// changes of the model are gathered and shown together at the event loop's next turn, before the
// window paints: caption, place, size, visibility and font; the bar that ends a line stands under
// the fraction stacked over it. A drill's step changes several slots, some more than once, and
// only the board it leaves is laid out and drawn.
class BoardView : public QObject {
    Q_OBJECT
public:
    BoardView(const Board &board, QWidget *frame);

    // Lays the labels out again at a factor, inside the frame's contents.
    void zoom(double scale);

    BoardLabel *label(Slot slot) const { return m_slots[std::size_t(slot)]; }

protected:
    bool event(QEvent *event) override;

private:
    // Asks for the board to be shown anew at the event loop's next turn, once however many
    // changes come before it.
    void changed();
    // Gives every label its slot's caption and visibility and stands it where the board's layout
    // puts it.
    void layOut();

    const Board &m_board;
    QWidget *m_frame;
    QWidget *m_area;
    std::array<BoardLabel *, SlotCount> m_slots{};
    double m_scale = 1;
    QFont m_face;           // the board's face at the zoom
    bool m_pending = false; // a layout is asked for and not yet done
};
