// A window that the raster engine cannot draw into, as on a display of 256 colours.
#pragma once

#include <QObject>

class QWidget;

// Where the window's buffer has no engine to paint it, every widget of it would paint through a
// painter that cannot begin, saying so each time, and some of Qt's own (a line edit's cursor) use
// it all the same and crash. The program's windows are then left plain: none of them paints.
class UndrawableWindow : public QObject {
public:
    // Whether the buffer of a window, made already, cannot be painted.
    static bool undrawable(QWidget &window);

    // Keeps the window, and every window shown after it, from painting while it lives.
    explicit UndrawableWindow(QWidget &window);
    ~UndrawableWindow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
