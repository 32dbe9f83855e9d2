// Flat button faces in their back colour.
#include "facestyle.h"

#include <QPainter>
#include <QStyleOption>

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
