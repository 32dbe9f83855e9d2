// The board starts with the sample question that the window shows before the first drill.
#include "board.h"

using namespace Qt::StringLiterals;

Board::Board()
{
    const auto init = [this](Slot slot, QString caption, float left, float top, double pt) {
        m_slots[index(slot)] = SlotState{std::move(caption), left, top, true, pt};
    };
    init(Slot::Label9, u"第１０問"_s, 8, 8, 36);
    init(Slot::Label2_0, u"ｙ = -－χ "_s, 192, 48, 72);
    init(Slot::Label2_1, u"１"_s, 360, 0, 72);
    init(Slot::Label2_2, u"３"_s, 408, 96, 72);
    init(Slot::Label8, u"について"_s, 616, 72, 60);
    init(Slot::Label3, u"比例定数は　・・・"_s, 32, 248, 60);
    init(Slot::Label4_0, u"ｙ =-－χ"_s, 688, 232, 72);
    init(Slot::Label4_1, u"１"_s, 832, 184, 72);
    init(Slot::Label4_2, u"２"_s, 880, 280, 72);
}

void Board::setCaption(Slot slot, const QString &caption)
{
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
    m_slots[index(slot)].visible = visible;
    Q_EMIT changed(slot);
}

void Board::setFontPt(Slot slot, double pt)
{
    m_slots[index(slot)].fontPt = pt;
    Q_EMIT changed(slot);
}
