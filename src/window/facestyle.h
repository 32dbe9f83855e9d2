// The window's style: Fusion, with push buttons whose face is their back colour.
#pragma once

#include <QProxyStyle>

// The three buttons are painted flat in their own colour (Fusion would lay a lighter gradient
// over it): a darker face while pressed, a ring in the highlight colour while focused.
class FaceStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FaceStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    // The marks of option buttons and check boxes grow with their text when the window is
    // zoomed: Fusion's are of one size whatever the font.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
