// Loading the print dialog's module: the place the build gave it, relative to the program.
#include "printdialogloader.h"

#include "printdialogmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

QString printDialogModulePath()
{
    // The folder from the program's to the module's: the same in the build tree as installed.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() %
                           u"/" LUMINADO_MODULES_FROM_PROGRAM u"/luminado_printdialog.so"_s);
}

PrintDialogModule *printDialogModule(QString *why)
{
    static QPluginLoader loader(printDialogModulePath());
    auto *module = qobject_cast<PrintDialogModule *>(loader.instance());
    if (!module && why) {
        *why = u"印刷の部品を読み込めませんでした（"_s %
               QDir::toNativeSeparators(loader.fileName()) % u"）: "_s % loader.errorString();
    }
    return module;
}
