// The module that holds the system's print dialog: the program's one part linking Qt's print
// support, loaded by the window the first time a sheet is to be printed.
#pragma once

#include "printdialogmodule.h"

#include <QObject>

class PrintDialogPlugin : public QObject, public PrintDialogModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PrintDialogModule_iid)
    Q_INTERFACES(PrintDialogModule)
public:
    // Installs the program's own Japanese for the words of the print dialog that Qt's
    // translation lacks.
    PrintDialogPlugin();

    QDialog *openPrintDialog(const PrintRequest &request, QWidget *parent,
                             std::function<void(const PrintChoice &)> chosen) override;
};
