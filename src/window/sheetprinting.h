// The worksheet dialog's printing: the printer line, the pages to print, the system's print
// dialog from its module, and the job sent to the print server, none of it waiting on the server
// in the window's thread.
#pragma once

#include "print/printqueue.h"
#include "print/worksheet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;
struct PrintChoice;

class SheetPrinting : public QObject {
    Q_OBJECT
public:
    // Which of the sheet's pages go to the printer.
    enum class Part { Both, Questions, Answers };

    // Prints the sheet of settings() through printButton, over dialog; says how it went through
    // say. Starts looking for printers at once.
    SheetPrinting(QWidget *dialog, QPushButton *printButton,
                  std::function<WorksheetSettings()> settings,
                  std::function<void(const QString &)> say);
    ~SheetPrinting() override;

    // 「問題と解答」「問題だけ」「解答だけ」, for the dialog's form.
    QComboBox *partBox() const { return m_part; }
    // What the print server last said of its printers, for the dialog's own line.
    QLabel *printerLine() const { return m_line; }

    // The sheet's pages of a part, from 1 over the whole sheet.
    static QList<int> pagesOf(const Worksheet &sheet, Part part);
    // How a job's outcome reads in the dialog.
    static QString saying(const PrintOutcome &outcome, int pages, int copies);

    // How long the line waits before the print server is asked again while the dialog is open.
    static constexpr int LookAgainMs = 3000;

private:
    void lookForPrinters();
    void printersFound(const PrinterList &list);
    void openPrintDialog();
    void send(const PrintChoice &choice);
    void submitted(const PrintOutcome &outcome);

    QWidget *m_dialog;
    QPushButton *m_print;
    std::function<WorksheetSettings()> m_settings;
    std::function<void(const QString &)> m_say;
    QComboBox *m_part;
    QLabel *m_line;
    QTimer *m_again;
    PrintQueue *m_queue;
    PrinterList m_printers;
    bool m_asking = false;     // a search under way
    bool m_answered = false;   // a search has ended, whatever it found
    bool m_wantDialog = false; // 印刷… pressed: the print dialog once the server has answered
    bool m_sending = false;
    // The sheet being printed, from the print dialog to its job's answer.
    std::optional<Worksheet> m_sheet;
    QList<int> m_pages;
    int m_sentPages = 0;
    int m_sentCopies = 0;
    QString m_paperNote; // said with the outcome when the print dialog chose another paper
    QPointer<QDialog> m_printDialog;
};
