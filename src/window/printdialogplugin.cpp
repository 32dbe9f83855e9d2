// Qt's print dialog for a sheet: offered only the print server's printers and the sheet's own
// pages, never a file, and read back into what the window sends to the server.
#include "printdialogplugin.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringBuilder>
#include <QTranslator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The options Qt's print dialog keeps for the print server on its printer's engine, as pairs of
// name and value (pages per sheet, odd or even pages, banners, …). The key is Qt's own, the one
// its print engine reads when it prints.
constexpr auto ServerOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QList<int> pagesChosen(const QPrinter &printer, int pageCount)
{
    QList<int> pages;
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range &range : printer.pageRanges().toRangeList()) {
            for (int page = std::max(1, range.from); page <= std::min(pageCount, range.to); ++page)
                pages.append(page);
        }
    }
    if (pages.isEmpty()) {
        for (int page = 1; page <= pageCount; ++page)
            pages.append(page);
    }
    return pages;
}

QList<QPair<QByteArray, QByteArray>> serverOptions(QPrinter &printer)
{
    QList<QPair<QByteArray, QByteArray>> options;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    options.emplaceBack("collate", printer.collateCopies() ? "true" : "false");
    if (printer.colorMode() == QPrinter::GrayScale)
        options.emplaceBack("print-color-mode", "monochrome");
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        options.emplaceBack("outputorder", "reverse");
    // The pages, copies and paper are the window's to send.
    const QStringList pairs = printer.printEngine()->property(ServerOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QByteArray name = pairs.at(i).toUtf8();
        if (name != "page-ranges" && name != "copies" && name != "media")
            options.emplaceBack(name, pairs.at(i + 1).toUtf8());
    }
    return options;
}

PrintChoice choiceOf(QPrinter &printer, const PrintRequest &request)
{
    PrintChoice choice;
    choice.printer = printer.printerName();
    choice.pages = pagesChosen(printer, request.pageCount);
    choice.copies = std::max(1, printer.copyCount());
    choice.pageSize = printer.pageLayout().pageSize();
    choice.options = serverOptions(printer);
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        choice.refusal = u"ファイルには印刷しません。PDF は「PDF に保存…」で保存できます。"_s;
    else if (!request.printers.contains(choice.printer))
        choice.refusal =
            u"「"_s % choice.printer % u"」は印刷サーバーのプリンターではありません。"_s;
    return choice;
}

} // namespace

PrintDialogPlugin::PrintDialogPlugin()
{
    if (QLocale().language() != QLocale::Japanese)
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u":/luminado/printdialog_ja.qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QDialog *PrintDialogPlugin::openPrintDialog(const PrintRequest &request, QWidget *parent,
                                            std::function<void(const PrintChoice &)> chosen)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPrinterName(request.printer);
    printer->setPageSize(request.pageSize);
    printer->setCopyCount(request.copies);
    printer->setDocName(request.documentName);
    // The page range the dialog starts from and checks a typed one against.
    printer->setFromTo(1, request.pageCount);

    auto *dialog = new QPrintDialog(printer, parent);
    dialog->setObjectName(u"PrintDialog"_s);
    dialog->setWindowTitle(u"印刷"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // No file to print to, no selection or current page: the sheet's pages, its copies.
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintCollateCopies |
                       QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, request.pageCount);
    dialog->setPrintRange(QAbstractPrintDialog::AllPages);
    // The printer outlives the dialog's own parts, which read it to their end.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [printer, request, chosen] { chosen(choiceOf(*printer, request)); });
    dialog->open();
    return dialog;
}
