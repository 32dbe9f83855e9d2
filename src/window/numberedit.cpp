// The line edit of a box that takes a number.
#include "numberedit.h"

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QVariant NumberEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // A line edit answers this itself, whatever its attribute says; the input method asks it
    // before it takes a key.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}
