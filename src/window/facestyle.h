// The window's style: Fusion, with push buttons whose face is their back colour.
#pragma once

#include <QProxyStyle>

class QStyleOptionSpinBox;

// The three buttons are painted flat in their own colour (Fusion would lay a lighter gradient
// over it): a darker face while pressed, a ring in the highlight colour while focused. The window
// is zoomed as a whole (its "zoom" property): Fusion draws the marks of option buttons and check
// boxes, the combo boxes' and spin boxes' arrows, the focus rings and a dialog's margins at one
// size whatever the font, so they are drawn here at the zoom, like the text.
class FaceStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FaceStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    // The caption of an option button or check box is drawn narrower where the font's size,
    // rounded to whole pixels at the zoom, leaves it a pixel or two wider than its box.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    // A menu's items, with room around their captions as much larger as the captions are.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;

    // The factor a widget's window is zoomed by, a popup's that of the control it opened from:
    // 1 in a window that has no zoom of its own.
    static double zoomOf(const QWidget *widget);

private:
    void drawSpinBox(const QStyleOptionSpinBox *spin, QPainter *painter, const QWidget *widget,
                     double zoom) const;
};
