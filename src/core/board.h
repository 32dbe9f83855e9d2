// The board's display slots as a model: what the drill writes and reads back, and what the
// window shows.
#pragma once

#include <QObject>
#include <QString>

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
inline constexpr int SlotCount = 9;

struct SlotState {
    QString caption;
    float left = 0; // board pixels, held in single precision as the drill reads them back
    float top = 0;
    bool visible = true;
    double fontPt = 0;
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
