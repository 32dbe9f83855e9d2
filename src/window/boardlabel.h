// A label of the board: a QLabel that can stand the fraction bar ending its caption under the
// fraction stacked over it.
#pragma once

#include <QCache>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <optional>
#include <vector>

class BoardLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Where the middle of the bar's ink is to stand, in the label's pixels; none: the caption is
    // drawn as it runs. The characters before the bar keep their places.
    void setBarCentre(std::optional<qreal> centre);
    std::optional<qreal> barCentre() const { return m_barCentre; }
    // Where the middle of the caption's ink is to stand, in the label's pixels, for a numerator or
    // a denominator centred on its bar; none: where the label's alignment puts it.
    void setInkCentre(std::optional<qreal> centre);
    std::optional<qreal> inkCentre() const { return m_inkCentre; }

    // A label of fixed size draws a caption too wide for its box narrower, and smaller if need
    // be, on the same baseline, so that all of it shows: a question number of any count.
    void setFitsBox(bool fits);
    // The font the caption is drawn in.
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the label shows, drawn on its back colour: the caption itself, or from its glyph
    // from on (the earlier ones are left to what painter holds).
    void drawCaption(QPainter &painter, qsizetype from = 0) const;
    // An opaque label on a screen of scale 1 keeps its picture until its caption changes, and a
    // caption that keeps the beginning of the one before (a prompt revealed a dot at a time) is
    // drawn again only from where the two part. The large captions are drawn as outlines, afresh
    // at every paint: this spares the reveal steps nearly all of that. The last few pictures are
    // kept, so that a caption shown again (each question's prompt goes through the same three
    // steps) is not drawn again at all.
    void redraw(qreal dpr);

    // The font, f or made from it, that fits caption into room pixels.
    static QFont fitted(QFont f, const QString &caption, int room);
    // The widest of the ten digits that begin at zero.
    static QChar widestDigit(const QFontMetrics &metrics, QChar zero);

    qsizetype barIndex() const;
    qreal barLeft() const;
    // Where the part of the caption that moves with the bar begins, and where it is drawn.
    qsizetype movedStart() const;
    qreal movedLeft() const;

    // Where a caption moved to its ink centre begins.
    qreal inkLeft() const;

    std::optional<qreal> m_barCentre;
    std::optional<qreal> m_inkCentre;
    bool m_fitsBox = false;
    // The fits found, one for each length of the numbers a drill has shown, by the whole font, the
    // caption with its digits made the widest and the room: the fonts drawn in are kept, with what
    // they hold of the face.
    struct FitKey {
        QString font;
        QString widest;
        int room = 0;
        bool operator==(const FitKey &) const = default;
        friend size_t qHash(const FitKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.widest, key.room);
        }
    };
    static constexpr qsizetype KeptFits = 8;
    mutable QCache<FitKey, QFont> m_fits{KeptFits};

    struct Rendering {
        QImage image;
        QSize pixels; // of the image
        qreal dpr = 1;
        QString text;
        int pixelSize = 0;
        QRgb fore = 0;
        QRgb back = 0;
        std::optional<qreal> barCentre;
        std::optional<qreal> inkCentre;
        bool fitted = false; // drawn narrower or smaller to fit its box
        bool operator==(const Rendering &other) const
        {
            return text == other.text && pixelSize == other.pixelSize && fore == other.fore &&
                   back == other.back && barCentre == other.barCentre &&
                   inkCentre == other.inkCentre && pixels == other.pixels && dpr == other.dpr;
        }
    };
    // Where a caption that keeps the beginning of the last one is drawn anew from: the glyph
    // from which it is drawn again, and the device column left of which the last picture's
    // pixels stand; none where it is drawn whole.
    std::optional<std::pair<qsizetype, int>> continuation(const QString &last, const QString &next,
                                                          qreal dpr) const;
    // What the picture must be of, without the picture.
    Rendering wanted(qreal dpr) const;
    // The pictures kept, the one shown last first.
    static constexpr std::size_t KeptPictures = 3;
    std::vector<Rendering> m_renderings;
    bool m_painted = false;
};
