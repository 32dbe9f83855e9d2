// The print queue and the worksheet dialog where the print server's client library cannot be
// loaded, as tests/print/withoutlibcups.sh runs this test: every request answers as for a server
// that cannot be reached, saying that the library is missing, and the dialog's printer line says
// it; nothing waits or crashes.
#include "print/printqueue.h"
#include "window/worksheetdialog.h"
#include "windowtest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

const QString Missing = u"印刷のためのライブラリ（libcups2）が見つかりません"_s;

} // namespace

class TestWithoutLibcups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyRequestSaysTheLibraryIsMissing();
    void theDialogsPrinterLineSaysIt();
};

void TestWithoutLibcups::initTestCase()
{
    // What the rest relies on: the dynamic loader finds no library of that name.
    void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(!library,
             "libcups.so.2 loads here: run the test through tests/print/withoutlibcups.sh");
}

void TestWithoutLibcups::everyRequestSaysTheLibraryIsMissing()
{
    PrintQueue queue;
    QSignalSpy found(&queue, &PrintQueue::printersFound);
    QSignalSpy submitted(&queue, &PrintQueue::submitted);
    // The first request tries the library, the later ones are told at once that it is not there.
    queue.findPrinters();
    PrintJob job;
    job.printer = u"Sheets"_s;
    job.title = u"比例・比例定数 プリント番号 1"_s;
    job.pdf = "%PDF-1.4\n";
    queue.submit(job);
    queue.findPrinters();
    QTRY_COMPARE(found.size() + submitted.size(), 3);
    for (const QList<QVariant> &answer : found) {
        const auto list = answer.at(0).value<PrinterList>();
        QCOMPARE(list.status, PrinterList::Status::NoServer);
        QVERIFY(list.printers.isEmpty());
        QCOMPARE(list.detail, Missing);
    }
    QCOMPARE(found.size(), 2);
    const auto outcome = submitted.at(0).at(0).value<PrintOutcome>();
    QCOMPARE(outcome.kind, PrintOutcome::Kind::ServerGone);
    QCOMPARE(outcome.printer, u"Sheets"_s);
    QCOMPARE(outcome.detail, Missing);
}

void TestWithoutLibcups::theDialogsPrinterLineSaysIt()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    auto *dialog = form->findChild<WorksheetDialog *>();
    QVERIFY(dialog);
    auto *line = dialog->findChild<QLabel *>(u"printers"_s);
    QTRY_COMPARE(line->text(), u"プリンターがありません（"_s + Missing + u"）"_s);
    QVERIFY(!dialog->findChild<QPushButton *>(u"print"_s)->isEnabled());
}

LUMINADO_WINDOW_TEST_MAIN(TestWithoutLibcups)
#include "tst_withoutlibcups.moc"
