// The board's slots, and the sample question that the window shows before the first drill.
#include "board.h"

namespace {

// A slot: its name and how the board starts, all shown.
struct SlotRow {
    Slot slot;
    QStringView name;
    // Both views point at string literals, which live as long as the program; the board makes its
    // own QString copies from them.
    QStringView caption;
    float left = 0;
    float top = 0;
    double pt = 0;
};

// In the two formula captions the half-width "-" is the sign and the full-width "－" is
// FractionBar. Each numerator's top is 48 above its line's and each denominator's 48 below: 184
// and 280 around 232.
constexpr auto Slots = bySlot(std::to_array<SlotRow>({
    {Slot::Label2_0, u"Label2_0", u"ｙ = -－χ ", 192, 48, 72},
    {Slot::Label2_1, u"Label2_1", u"１", 360, 0, 72},
    {Slot::Label2_2, u"Label2_2", u"３", 408, 96, 72},
    {Slot::Label3, u"Label3", u"比例定数は　・・・", 32, 248, 60},
    {Slot::Label4_0, u"Label4_0", u"ｙ =-－χ", 688, 232, 72},
    {Slot::Label4_1, u"Label4_1", u"１", 832, 184, 72},
    {Slot::Label4_2, u"Label4_2", u"２", 880, 280, 72},
    {Slot::Label8, u"Label8", u"について", 616, 72, 60},
    {Slot::Label9, u"Label9", u"第１０問", 8, 8, 36},
}));

} // namespace

QStringView slotName(Slot slot)
{
    return Slots[std::size_t(slot)].name;
}

Board::Board()
{
    // Written straight into the array, without changed: nothing can be connected to a board still
    // being constructed.
    for (const SlotRow &row : Slots)
        m_slots[index(row.slot)] =
            SlotState{row.caption.toString(), row.left, row.top, true, row.pt};
}

void Board::setCaption(Slot slot, const QString &caption)
{
    // Stored before the signal, which carries only the slot, so that a directly connected receiver
    // reads the new value back. An equal value is signalled too.
    m_slots[index(slot)].caption = caption;
    Q_EMIT changed(slot);
}

void Board::append(Slot slot, const QString &text)
{
    m_slots[index(slot)].caption += text;
    Q_EMIT changed(slot);
}

void Board::setLeft(Slot slot, float left)
{
    m_slots[index(slot)].left = left;
    Q_EMIT changed(slot);
}

void Board::setTop(Slot slot, float top)
{
    m_slots[index(slot)].top = top;
    Q_EMIT changed(slot);
}

void Board::setVisible(Slot slot, bool visible)
{
    // Hiding leaves the caption, place and size as they were, for show to bring back.
    m_slots[index(slot)].visible = visible;
    Q_EMIT changed(slot);
}

void Board::setFontPt(Slot slot, double pt)
{
    m_slots[index(slot)].fontPt = pt;
    Q_EMIT changed(slot);
}
