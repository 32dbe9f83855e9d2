// Flat button faces in their back colour.
#include "facestyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

FaceStyle::FaceStyle(QStyle *base) : QProxyStyle(base) {}

void FaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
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
        QPen ring(option->palette.color(QPalette::Highlight), 2);
        ring.setJoinStyle(Qt::MiterJoin);
        painter->setPen(ring);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(box).adjusted(2.5, 2.5, -2, -2));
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
        break;
    default:
        return base;
    }
    // The layout's option buttons and check boxes have a 16 px face at 1x.
    const int pixels = widget ? widget->font().pixelSize() : -1;
    if (pixels <= 16)
        return base;
    return int(std::lround(base * pixels / 16.0));
}
