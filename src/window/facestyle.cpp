// Flat button faces in their back colour.
#include "facestyle.h"

#include <QAbstractSpinBox>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int zoomed(double pixels, double zoom)
{
    return int(std::lround(pixels * zoom));
}

} // namespace

double FaceStyle::zoomOf(const QWidget *widget)
{
    // A combo box's list and a menu are popups of their own, drawn at the zoom of the control they
    // open from. Any other window is drawn at its own zoom, or at none: a dialog of Qt's opened
    // from the window is drawn as on any desktop, not with the window's marks on its 1x text.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant zoom = widget->property("zoom");
        if (zoom.isValid())
            return zoom.toDouble();
        if (widget->isWindow() && widget->windowType() != Qt::Popup)
            return 1;
    }
    return 1;
}

FaceStyle::FaceStyle(QStyle *base) : QProxyStyle(base) {}

void FaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect && zoomOf(widget) > 1) {
        // The ring around a focused caption, as Fusion draws it after a key has moved the focus,
        // its line as much wider as the caption is larger.
        if (!(option->state & State_KeyboardFocusChange))
            return;
        QColor colour = option->palette.color(QPalette::Highlight).darker(120);
        colour.setAlpha(160);
        QPen ring(colour, zoomed(1, zoomOf(widget)));
        ring.setJoinStyle(Qt::MiterJoin);
        painter->save();
        painter->setPen(ring);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor face = option->palette.color(QPalette::Button);
    const bool pressed = option->state & (State_Sunken | State_On);
    const QRect box = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(face.darker(pressed ? 220 : 160));
    painter->setBrush(pressed ? face.darker(125) : face);
    painter->drawRect(box);
    if (option->state & State_HasFocus) {
        // As wide, and as far in, as the zoom makes the caption.
        const double zoom = std::max(1.0, zoomOf(widget));
        QPen ring(option->palette.color(QPalette::Highlight), zoomed(2, zoom));
        ring.setJoinStyle(Qt::MiterJoin);
        painter->setPen(ring);
        painter->setBrush(Qt::NoBrush);
        const qreal in = zoom == 1 ? 2.5 : zoomed(2, zoom) + ring.widthF() / 2;
        painter->drawRect(QRectF(box).adjusted(in, in, -in + 0.5, -in + 0.5));
    }
    painter->restore();
}

int FaceStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                           const QWidget *widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
    // A dialog's room around and between its controls, and inside its buttons, as its text.
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
    case PM_ButtonMargin:
        break;
    default:
        return base;
    }
    const double zoom = zoomOf(widget);
    if (zoom == 1)
        return base;
    return std::max(1, zoomed(base, zoom));
}

QRect FaceStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl subControl, const QWidget *widget) const
{
    const double zoom = zoomOf(widget);
    if ((control != CC_ComboBox && control != CC_SpinBox) || zoom == 1)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // The parts of the box as Fusion lays them out at 1x, zoomed: the arrows' strip is as much
    // wider as the text is larger.
    const QRect box = option->rect;
    const QRect small(0, 0, std::max(1, zoomed(box.width(), 1 / zoom)),
                      std::max(1, zoomed(box.height(), 1 / zoom)));
    QRect part;
    if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
        QStyleOptionComboBox at1x = *combo;
        at1x.rect = small;
        part = QProxyStyle::subControlRect(control, &at1x, subControl, widget);
    } else if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option)) {
        QStyleOptionSpinBox at1x = *spin;
        at1x.rect = small;
        part = QProxyStyle::subControlRect(control, &at1x, subControl, widget);
    } else {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QPoint topLeft(zoomed(part.left(), zoom), zoomed(part.top(), zoom));
    const QPoint end(zoomed(part.right() + 1, zoom), zoomed(part.bottom() + 1, zoom));
    return QRect(box.topLeft() + topLeft, box.topLeft() + end - QPoint(1, 1));
}

void FaceStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    const double zoom = zoomOf(widget);
    if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        spin && control == CC_SpinBox && zoom != 1) {
        drawSpinBox(spin, painter, widget, zoom);
        return;
    }
    if (control != CC_ComboBox || !combo || zoom == 1) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Fusion draws its arrow at one size, and without it still draws the arrow's button: the arrow
    // is drawn here, Fusion's shape and shade at the zoom.
    QStyleOptionComboBox noArrow = *combo;
    noArrow.subControls &= ~SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(control, &noArrow, painter, widget);
    if (!(combo->subControls & SC_ComboBoxArrow))
        return;
    const QRectF strip = subControlRect(control, option, SC_ComboBoxArrow, widget);
    const qreal width = std::min(7 * zoom, strip.width() - 2); // Fusion draws it 7 px wide at 1x
    const qreal height = width * 8 / 14;
    const QRectF arrow(strip.center().x() - width / 2, strip.center().y() - height / 2, width,
                       height);
    QColor colour = option->palette.buttonText().color();
    colour.setAlpha(160);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    const QPointF triangle[] = {arrow.topLeft(), arrow.topRight(),
                                QPointF(arrow.center().x(), arrow.bottom())};
    painter->drawPolygon(triangle, 3);
    painter->restore();
}

QSize FaceStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                  const QSize &contents, const QWidget *widget) const
{
    const QSize base = QProxyStyle::sizeFromContents(type, option, contents, widget);
    const double zoom = zoomOf(widget);
    const bool menuItem = type == CT_MenuItem && qobject_cast<const QMenu *>(widget);
    // A combo box's and a spin box's arrows are drawn as much wider as the text is larger.
    const bool box = type == CT_ComboBox || type == CT_SpinBox;
    if ((!menuItem && !box) || zoom == 1 || base.isEmpty())
        return base;
    // A menu's item keeps Fusion's room around its text at 1x, which at the zoom leaves its
    // caption cut short: the room is zoomed with the text, as a box's room for its arrows is. A
    // combo box's list, which Fusion draws as a menu's items too, is sized by its box.
    const QSize room = base - contents;
    return contents + QSize(zoomed(room.width(), zoom), zoomed(room.height(), zoom));
}

void FaceStyle::drawSpinBox(const QStyleOptionSpinBox *spin, QPainter *painter,
                            const QWidget *widget, double zoom) const
{
    // Fusion draws a spin box's arrows at one size: they are drawn here, in the zoomed strip, at
    // the size and shade of the combo box's, the one that cannot step dimmed as Fusion dims it.
    QStyleOptionSpinBox noArrows = *spin;
    noArrows.subControls &= ~(SC_SpinBoxUp | SC_SpinBoxDown);
    QProxyStyle::drawComplexControl(CC_SpinBox, &noArrows, painter, widget);
    if (spin->buttonSymbols == QAbstractSpinBox::NoButtons)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const SubControl part : {SC_SpinBoxUp, SC_SpinBoxDown}) {
        if (!(spin->subControls & part))
            continue;
        const bool up = part == SC_SpinBoxUp;
        const QRectF strip = subControlRect(CC_SpinBox, spin, part, widget);
        const qreal width = std::min({7 * zoom, strip.width() - 2, (strip.height() - 2) * 14 / 8});
        const qreal height = width * 8 / 14;
        const QRectF arrow(strip.center().x() - width / 2, strip.center().y() - height / 2, width,
                           height);
        const bool can = (spin->state & State_Enabled) &&
                         (spin->stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled
                                                  : QAbstractSpinBox::StepDownEnabled));
        QColor colour = spin->palette.buttonText().color();
        colour.setAlpha(can ? 160 : 60);
        painter->setBrush(colour);
        const QPointF triangle[] = {up ? arrow.bottomLeft() : arrow.topLeft(),
                                    up ? arrow.bottomRight() : arrow.topRight(),
                                    QPointF(arrow.center().x(), up ? arrow.top() : arrow.bottom())};
        painter->drawPolygon(triangle, 3);
    }
    painter->restore();
}

void FaceStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if ((element != CE_RadioButtonLabel && element != CE_CheckBoxLabel) || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QFont font = painter->font();
    // A glyph's edge may shade the pixel past its advance: a pixel is kept free at the end.
    const int room = option->rect.width() - 1;
    const int advance = QFontMetrics(font).horizontalAdvance(button->text);
    if (advance <= room || room <= 0) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    for (int stretch = std::max(70, 100 * room / advance); stretch > 70; --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(button->text) <= room)
            break;
    }
    painter->save();
    painter->setFont(font);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
}
