// A box of a whole number in a range, for the worksheet dialog.
#include "numberbox.h"

#include "core/number.h"
#include "numberedit.h"

NumberBox::NumberBox(QWidget *parent) : QSpinBox(parent)
{
    setLineEdit(new NumberEdit(this));
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhLatinOnly);
}

QValidator::State NumberBox::validate(QString &input, int &pos) const
{
    // The text is changed where it is typed: the box shows the half-width digits it reads.
    input = toHalfWidth(input);
    return QSpinBox::validate(input, pos);
}

int NumberBox::valueFromText(const QString &text) const
{
    return QSpinBox::valueFromText(toHalfWidth(text));
}
