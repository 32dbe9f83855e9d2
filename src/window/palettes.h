// The colours of the window's controls.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Gives a widget its back and text colours where they are valid, and fills its back if opaque.
void paintColours(QWidget *w, QColor back, QColor text, bool opaque);

// The application's colours, every one set, so that a box takes none of the form's own.
QPalette systemColours();
