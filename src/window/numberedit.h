// The line edit of a box that takes a number.
#pragma once

#include <QLineEdit>

// A line edit that keeps the input method out: what is typed goes in as the keys give it, so
// a Japanese input method in its kana or full-width mode neither turns digits into a pre-edit
// nor holds the window's keys while it composes.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    // Its hints, that a number is wanted, are those of the box it is the line edit of.
    explicit NumberEdit(QWidget *parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};
