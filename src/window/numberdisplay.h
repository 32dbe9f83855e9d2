// How a number box shows its text: from its first digit, whole where it can be.
#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;

// A line edit scrolls its text to keep the cursor in view, and leaves it so: typed into a box a
// few digits wide, a count of 12345 would go on showing 345 once the box is left, and read as 345.
// Here the text is drawn narrower, then smaller, where that lets all of it show, and whenever the
// box is not being typed in it stands scrolled to its first digit. While it is typed in, the line
// edit keeps the cursor in view as it always does.
class NumberDisplay : public QObject {
    Q_OBJECT
public:
    explicit NumberDisplay(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fits the text to the box at the box's own font, and scrolls it home when not typed in.
    void fit();

    QComboBox *m_box;
    QLineEdit *m_edit;
    // The stretch and pixel size the text is drawn at; none yet.
    int m_stretch = 0;
    int m_pixels = 0;
};
