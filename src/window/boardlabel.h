// A label of the board: a QLabel that can stand the fraction bar ending its caption under the
// fraction stacked over it.
#pragma once

#include <QLabel>

#include <optional>

class BoardLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Where the middle of the bar's ink is to stand, in the label's pixels; none: the caption is
    // drawn as it runs. The characters before the bar keep their places.
    void setBarCentre(std::optional<qreal> centre);
    std::optional<qreal> barCentre() const { return m_barCentre; }

    // The box of the caption as drawn: its advance, reaching to the end of a placed bar.
    QSize captionSize() const;

    // The middle of the ink of a caption drawn in a font from x = 0, to the nearest half pixel.
    static qreal inkCentre(const QFont &font, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qsizetype barIndex() const;
    qreal barLeft() const;
    // Where the part of the caption that moves with the bar begins, and where it is drawn.
    qsizetype movedStart() const;
    qreal movedLeft() const;

    std::optional<qreal> m_barCentre;
};
