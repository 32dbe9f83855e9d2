// The colours of the window's controls.
#include "palettes.h"

#include <QApplication>
#include <QWidget>

void paintColours(QWidget *w, QColor back, QColor text, bool opaque)
{
    QPalette palette = w->palette();
    if (back.isValid()) {
        // Buttons take their back from the Button role and plain widgets from Window, so both are
        // set whatever the widget is.
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Button, back);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    w->setPalette(palette);
    w->setAutoFillBackground(opaque && back.isValid());
}

QPalette systemColours()
{
    QPalette palette = QApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            // Writing a colour back unchanged still marks it as set; a widget takes from its
            // parent the roles that are not marked.
            palette.setColor(group, r, palette.color(group, r));
        }
    }
    return palette;
}
