// Printing a sheet from the worksheet dialog. The print server is only ever asked through the
// print queue, whose answers come as signals; the system's print dialog is opened only for a
// server that has just answered, since it asks the server itself in the window's thread.
#include "sheetprinting.h"

#include "printdialogloader.h"
#include "printdialogmodule.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringBuilder>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The detail goes in full-width brackets after the message; with none the message stands alone, so
// no empty pair of brackets is shown.
QString withDetail(const QString &said, const QString &detail)
{
    return detail.isEmpty() ? said : said % u"（"_s % detail % u"）"_s;
}

} // namespace

// The settings callback is only kept here and called when a print dialog is to open, so the sheet
// follows what is chosen by then. The queue's signals are connected before the first search starts
// at the end.
SheetPrinting::SheetPrinting(QWidget *dialog, QPushButton *printButton,
                             std::function<WorksheetSettings()> settings,
                             std::function<void(const QString &)> say)
    : QObject(dialog), m_dialog(dialog), m_print(printButton), m_settings(std::move(settings)),
      m_say(std::move(say)), m_part(new QComboBox(dialog)), m_line(new QLabel(dialog)),
      m_again(new QTimer(this)), m_queue(new PrintQueue(this))
{
    m_part->setObjectName(u"printPart"_s);
    // Each entry carries its Part as data, which openPrintDialog casts back, so neither the
    // wording nor the order of the entries matters to it.
    m_part->addItem(u"問題と解答"_s, int(Part::Both));
    m_part->addItem(u"問題だけ"_s, int(Part::Questions));
    m_part->addItem(u"解答だけ"_s, int(Part::Answers));
    m_line->setObjectName(u"printers"_s);
    m_line->setWordWrap(true);
    m_print->setEnabled(false);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // A click only notes the wish and asks the server; printersFound opens the dialog on the
        // answer. If a background search is already under way, its answer serves the click.
        m_wantDialog = true;
        m_print->setEnabled(false);
        lookForPrinters();
    });
    connect(m_queue, &PrintQueue::printersFound, this, &SheetPrinting::printersFound);
    connect(m_queue, &PrintQueue::submitted, this, &SheetPrinting::submitted);
    // A printer added while the dialog is open is found without opening it again.
    m_again->setSingleShot(true);
    m_again->setInterval(LookAgainMs);
    connect(m_again, &QTimer::timeout, this, &SheetPrinting::lookForPrinters);
    lookForPrinters();
}

SheetPrinting::~SheetPrinting() = default;

void SheetPrinting::lookForPrinters()
{
    // A click or a finished job can come here before the timer runs out; stopping it avoids a
    // second search soon after. printersFound starts it again.
    m_again->stop();
    if (m_asking)
        return;
    m_asking = true;
    // Looked again in the background, the line keeps the last answer until the next.
    if (!m_answered || m_wantDialog)
        m_line->setText(u"プリンターを探しています…"_s);
    m_queue->findPrinters();
}

void SheetPrinting::printersFound(const PrinterList &list)
{
    m_asking = false;
    m_answered = true;
    m_printers = list;
    const bool any = list.status == PrinterList::Status::Answered && !list.printers.isEmpty();
    if (list.status == PrinterList::Status::NoAnswer) {
        m_line->setText(u"プリンターが応答しません"_s);
    } else if (!any) {
        m_line->setText(withDetail(u"プリンターがありません"_s, list.detail));
    } else {
        // The default printer is named, or the first if none is marked. For A, B and C with B the
        // default, the line reads "プリンター: B ほか 2 台".
        const auto first = std::find_if(list.printers.cbegin(), list.printers.cend(),
                                        [](const PrinterInfo &p) { return p.isDefault; });
        const PrinterInfo &shown = first != list.printers.cend() ? *first : list.printers.first();
        QString line = u"プリンター: "_s % shown.name;
        if (list.printers.size() > 1)
            line += u" ほか "_s % QString::number(list.printers.size() - 1) % u" 台"_s;
        m_line->setText(line);
    }
    // Worked out before the wish is cleared. Any answer uses the wish up, so a click that found no
    // printer does not make a dialog pop up at a later background answer.
    const bool open = m_wantDialog && any && !m_printDialog;
    m_wantDialog = false;
    // Stays off when a dialog is about to open; openPrintDialog turns it on again if that fails,
    // or else the dialog's closing does.
    m_print->setEnabled(any && !m_sending && !m_printDialog && !open);
    if (open)
        openPrintDialog();
    // Started from the answer, not the question, so a slow server is not asked again while it is
    // still answering.
    m_again->start();
}

// Page numbers from 1, both ends included. With two question pages and one answer page,
// firstAnswerPage() being 2, Questions gives 1 and 2, Answers gives 3. The list is empty when the
// part has no pages.
QList<int> SheetPrinting::pagesOf(const Worksheet &sheet, Part part)
{
    const int from = part == Part::Answers ? sheet.firstAnswerPage() + 1 : 1;
    const int to = part == Part::Questions ? sheet.questionPageCount() : sheet.pageCount();
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        pages.append(page);
    return pages;
}

void SheetPrinting::openPrintDialog()
{
    // The sheet is kept in m_sheet until the outcome arrives, so send prints the very one whose
    // pages were counted here. A sheet left from a cancelled dialog is replaced.
    m_sheet.emplace(m_settings());
    m_pages = pagesOf(*m_sheet, Part(m_part->currentData().toInt()));
    if (m_pages.isEmpty()) {
        m_say(u"このプリントには解答のページがありません。"_s);
        m_print->setEnabled(true);
        return;
    }
    QString why;
    PrintDialogModule *module = printDialogModule(&why);
    if (!module) {
        m_say(why);
        m_print->setEnabled(true);
        return;
    }
    PrintRequest request;
    for (const PrinterInfo &printer : m_printers.printers) {
        request.printers.append(printer.name);
        // The first printer is taken for want of a better one, then replaced when the default
        // comes up.
        if (printer.isDefault || request.printer.isEmpty())
            request.printer = printer.name;
    }
    request.documentName = printJobTitle(m_sheet->settings());
    // Only the chosen part is counted, so the dialog numbers its pages from 1 whatever their place
    // in the sheet.
    request.pageCount = int(m_pages.size());
    request.pageSize = pageSizeOf(m_sheet->settings().paper);
    m_printDialog =
        module->openPrintDialog(request, m_dialog, [this](const PrintChoice &c) { send(c); });
    // Closed either way, the button serves again.
    connect(m_printDialog, &QDialog::finished, this,
            [this] { m_print->setEnabled(!m_sending && !m_asking); });
}

void SheetPrinting::send(const PrintChoice &choice)
{
    if (!choice.refusal.isEmpty()) {
        m_say(u"印刷しませんでした。"_s % choice.refusal);
        return;
    }
    QList<int> pages;
    // Back from the dialog's numbering to the sheet's: if m_pages is 3 and 4, the dialog's page 2
    // is the sheet's page 4. The choice must stay within 1 to the request's pageCount.
    for (const int page : choice.pages)
        pages.append(m_pages.at(page - 1));
    PrintJob job;
    job.printer = choice.printer;
    job.title = printJobTitle(m_sheet->settings());
    QBuffer pdf(&job.pdf);
    pdf.open(QIODevice::WriteOnly);
    if (!m_sheet->writePdf(pdf, pages)) {
        m_say(u"印刷できませんでした。プリントのページを作れませんでした。"_s);
        return;
    }
    job.copies = choice.copies;
    job.media = printMedia(m_sheet->settings().paper);
    job.options = choice.options;
    // Until submitted clears this, neither a background search nor the closing dialog turns the
    // button on.
    m_sending = true;
    m_sentPages = int(pages.size());
    m_sentCopies = choice.copies;
    m_print->setEnabled(false);
    // The sheet is laid out on its own paper: the print dialog's paper would renumber the pages
    // its range was chosen from.
    m_paperNote = choice.pageSize.isEquivalentTo(pageSizeOf(m_sheet->settings().paper))
                      ? QString()
                      : u"用紙はプリントの "_s % paperName(m_sheet->settings().paper) %
                            u" のままです（用紙はこの画面の「用紙」で選びます）"_s;
    const QString sending = choice.printer % u" に送っています…"_s;
    m_say(sending);
    m_queue->submit(job);
}

// The pages are those of one copy, not multiplied: 3 pages in 2 copies read "3 ページ × 2 部".
QString SheetPrinting::saying(const PrintOutcome &outcome, int pages, int copies)
{
    const QString printer = outcome.printer;
    switch (outcome.kind) {
    case PrintOutcome::Kind::Sent:
        return printer % u" に "_s % QString::number(pages) % u" ページ"_s %
               (copies > 1 ? u" × "_s % QString::number(copies) % u" 部"_s : QString()) %
               u"を送りました"_s;
    case PrintOutcome::Kind::Refused:
        return withDetail(printer % u" は印刷を受け付けていません"_s, outcome.detail);
    case PrintOutcome::Kind::Paused:
        return withDetail(printer % u" は一時停止中です。再開すると印刷されます"_s, outcome.detail);
    case PrintOutcome::Kind::NoAnswer:
        return u"プリンターが応答しません。"_s % printer % u" に送れたかどうかわかりません"_s;
    case PrintOutcome::Kind::ServerGone:
        return u"印刷サーバーにつながりません。"_s % printer % u" に送れませんでした"_s;
    case PrintOutcome::Kind::NoPrinter:
        return printer % u" が見つかりません。送れませんでした"_s;
    case PrintOutcome::Kind::Failed:
        break;
    }
    return withDetail(printer % u" に送れませんでした"_s, outcome.detail);
}

void SheetPrinting::submitted(const PrintOutcome &outcome)
{
    m_sending = false;
    QString said = saying(outcome, m_sentPages, m_sentCopies);
    // The note about the paper is added only where the job reached the printer's queue; after a
    // failure it would be beside the point.
    if ((outcome.kind == PrintOutcome::Kind::Sent || outcome.kind == PrintOutcome::Kind::Paused) &&
        !m_paperNote.isEmpty())
        said += u"。"_s % m_paperNote;
    m_say(said);
    m_sheet.reset();
    // The button comes on again through this search's answer, not here.
    lookForPrinters();
}
