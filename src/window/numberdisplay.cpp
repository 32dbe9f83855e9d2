// A number box's text, kept in view from its first digit.
#include "numberdisplay.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace {

// A line edit draws its text this many pixels in from either side of its contents.
constexpr int EditMargin = 2;
// Narrower down to this stretch, at full height; then smaller, down to this share of the size.
constexpr int Narrowest = 60;
constexpr double Smallest = 0.5;

} // namespace

NumberDisplay::NumberDisplay(QComboBox *box) : QObject(box), m_box(box), m_edit(box->lineEdit())
{
    Q_ASSERT(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &NumberDisplay::fit);
    m_box->installEventFilter(this);
    m_edit->installEventFilter(this);
    fit();
}

bool NumberDisplay::eventFilter(QObject *watched, QEvent *event)
{
    // The box's font is set at every zoom, and its line edit resized with it.
    if ((watched == m_box && event->type() == QEvent::FontChange) ||
        (watched == m_edit && event->type() == QEvent::Resize))
        fit();
    // Left for another control, not for the box's own list: the text goes home. The box has the
    // focus and hands its line edit the event directly, past any filter.
    if (watched == m_box && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        m_edit->setCursorPosition(0);
    return QObject::eventFilter(watched, event);
}

void NumberDisplay::fit()
{
    const QString text = m_edit->text();
    // The line edit scrolls once its text and the cursor's pixel after it are wider than its room.
    const int room = m_edit->contentsRect().width() - 2 * EditMargin - 1;
    const QFont base = m_box->font();
    const auto advance = [&](int stretch, int pixels) {
        QFont f = base;
        f.setStretch(stretch);
        f.setPixelSize(pixels);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    const int size = base.pixelSize();
    int stretch = QFont::Unstretched;
    int pixels = size;
    const int least = std::max(1, int(size * Smallest));
    const bool fits = room <= 0 || size <= 0 || advance(stretch, pixels) <= room;
    if (fits) {
        // As the box draws it.
    } else if (advance(Narrowest, least) > room) {
        // Too long to show whole: as much of it as can be, from its first digit.
        stretch = Narrowest;
        pixels = least;
    } else {
        // Advances grow about in proportion, not exactly: each guess is checked.
        stretch = std::max(Narrowest, 100 * room / advance(stretch, pixels));
        while (stretch > Narrowest && advance(stretch, pixels) > room)
            --stretch;
        while (pixels > least && advance(stretch, pixels) > room)
            --pixels;
    }
    if (stretch != m_stretch || pixels != m_pixels) {
        m_stretch = stretch;
        m_pixels = pixels;
        // Only what is fitted is the line edit's own; the rest it takes from the box.
        QFont fitted;
        fitted.setStretch(stretch);
        if (pixels != size)
            fitted.setPixelSize(pixels);
        m_edit->setFont(fitted);
    }
    if (!m_edit->hasFocus())
        m_edit->setCursorPosition(0);
}
