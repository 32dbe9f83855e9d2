// The board's display slots as a model: what the drill writes and reads back, and what the
// window shows.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>

enum class Slot {
    Label2_0, // formula line
    Label2_1, // numerator of the formula's fraction
    Label2_2, // denominator of the formula's fraction
    Label3,   // prompt line
    Label4_0, // answer line
    Label4_1, // numerator of the answer's fraction
    Label4_2, // denominator of the answer's fraction
    Label8,   // "について"
    Label9,   // question number
};
// Label9 is the last slot.
inline constexpr int SlotCount = int(Slot::Label9) + 1;

// The rows of a table of one row a slot, each naming its slot, at their slots' indexes: a table
// with a row left out, one too many, or two rows for one slot does not build.
template <typename Row, std::size_t N>
consteval std::array<Row, SlotCount> bySlot(const std::array<Row, N> &rows)
{
    static_assert(N == SlotCount, "a table of the board's slots has one row a slot");
    std::array<Row, SlotCount> bySlot{};
    std::array<bool, SlotCount> seen{};
    for (const Row &row : rows) {
        const auto i = std::size_t(row.slot);
        if (i >= bySlot.size() || seen[i])
            throw "two rows for one slot";
        seen[i] = true;
        bySlot[i] = row;
    }
    return bySlot;
}

// The name of a slot, that of the label showing it: "Label2_0" for Slot::Label2_0.
QStringView slotName(Slot slot);

struct SlotState {
    QString caption;
    float left = 0; // board pixels, held in single precision as the drill reads them back
    float top = 0;
    bool visible = true;
    double fontPt = 0;
    bool operator==(const SlotState &) const = default;
};

class Board : public QObject {
    Q_OBJECT
public:
    Board();

    const SlotState &operator[](Slot slot) const { return m_slots[index(slot)]; }
    const QString &caption(Slot slot) const { return (*this)[slot].caption; }
    float left(Slot slot) const { return (*this)[slot].left; }
    float top(Slot slot) const { return (*this)[slot].top; }
    bool visible(Slot slot) const { return (*this)[slot].visible; }

    void setCaption(Slot slot, const QString &caption);
    void append(Slot slot, const QString &text);
    void setLeft(Slot slot, float left);
    void setTop(Slot slot, float top);
    void setVisible(Slot slot, bool visible);
    void show(Slot slot) { setVisible(slot, true); }
    void hide(Slot slot) { setVisible(slot, false); }
    void setFontPt(Slot slot, double pt);

Q_SIGNALS:
    void changed(Slot slot);

private:
    static constexpr std::size_t index(Slot slot) { return std::size_t(slot); }
    std::array<SlotState, SlotCount> m_slots;
};
