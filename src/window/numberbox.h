// A box of a whole number in a range, for the worksheet dialog.
#pragma once

#include <QSpinBox>

// A spin box that keeps the input method out of its text and takes full-width digits, pasted
// or typed, as the digits they are: 「３０」 is 30.
class NumberBox : public QSpinBox {
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
};
