// The dialog that makes a worksheet of the drill's questions, and the keys and menu that open it.
#pragma once

#include "print/worksheet.h"
#include "run/drillsession.h"

#include <QDialog>

class Controls;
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
    // Offers 「いまのドリル」: the session's latest drill, whose kind, count and sheet number a
    // press fills in, so that the sheet holds its questions. Until a drill has run there is none.
    void offerDrillsOf(const DrillSession &session);
    // The folder the file dialog opens in: the user's documents folder, or the home folder where
    // there is none.
    static QString saveFolder();

private:
    void save();
    void showDrill(const std::optional<NumberedDrill> &drill);

    QComboBox *m_kind = nullptr;
    QSpinBox *m_count = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_answers = nullptr;
    QSpinBox *m_seed = nullptr;
    QLabel *m_saved = nullptr;
    QPushButton *m_drill = nullptr;
    std::optional<NumberedDrill> m_lastDrill;
    SheetPrinting *m_printing = nullptr;
};

// Ctrl+P on the window and 「プリントを作る…」 in the board's right-click menu open the dialog,
// its kind that of the option button selected at that moment, beside the window: the window
// goes on taking its clicks and keys, 終了 and Ctrl+Q among them. The dialog and the menu are
// drawn at the window's zoom.
void offerWorksheet(QWidget *window, QWidget *board, const Controls &controls,
                    const DrillSession &session);
