// The dialog that makes a worksheet of the drill's questions, and the keys and menu that open it.
#pragma once

#include "print/worksheet.h"

#include <QDialog>

class Controls;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class SheetPrinting;

class WorksheetDialog : public QDialog {
    Q_OBJECT
public:
    // The kind preset to that of the selected option button.
    explicit WorksheetDialog(int option, QWidget *parent = nullptr);

    WorksheetSettings settings() const;
    // Writes the sheet as a PDF that takes the place of path once it is whole; a message when it
    // fails, the file there left as it was.
    std::optional<QString> savePdf(const QString &path) const;

private:
    void save();

    QComboBox *m_kind = nullptr;
    QSpinBox *m_count = nullptr;
    QComboBox *m_paper = nullptr;
    QCheckBox *m_answers = nullptr;
    QSpinBox *m_seed = nullptr;
    QLabel *m_saved = nullptr;
    SheetPrinting *m_printing = nullptr;
};

// Ctrl+P on the window and 「プリントを作る…」 in the board's right-click menu open the dialog,
// its kind that of the option button selected at that moment.
void OfferWorksheet(QWidget *window, QWidget *board, const Controls &controls);
