// What the window asks of the program's module that holds the system's print dialog, and what
// the dialog answers: the window itself links no print support, the module is loaded the first
// time a print dialog is needed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>

class QDialog;
class QWidget;

// A sheet to be printed, as the print dialog is to offer it.
struct PrintRequest {
    // The printers the print server has just named; the dialog offers no other.
    QStringList printers;
    QString printer; // the one chosen first
    QString documentName;
    int pageCount = 1; // numbered from 1
    QPageSize pageSize;
    int copies = 1;
};

// What the teacher chose in the print dialog.
struct PrintChoice {
    QString printer;
    QList<int> pages; // from 1 up to the request's pageCount, in the order to print
    int copies = 1;
    QPageSize pageSize;
    // What else the dialog set for the print server (two-sided, pages per sheet, …), by the
    // server's option names.
    QList<QPair<QByteArray, QByteArray>> options;
    // Why the choice cannot be printed (a file or a printer the server did not name); empty for
    // a choice that can.
    QString refusal;
};

class PrintDialogModule {
public:
    virtual ~PrintDialogModule() = default;
    // Opens the print dialog for the request over parent, without a loop of its own, and returns
    // it; chosen is called once it is accepted. The dialog deletes itself once closed.
    virtual QDialog *openPrintDialog(const PrintRequest &request, QWidget *parent,
                                     std::function<void(const PrintChoice &)> chosen) = 0;
};

#define PrintDialogModule_iid "jp.luminado.PrintDialogModule/1"
Q_DECLARE_INTERFACE(PrintDialogModule, PrintDialogModule_iid)
