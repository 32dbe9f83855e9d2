// The worksheet dialog's preview in the real window: its pictures are the sheet's pages as the PDF
// draws them, it follows the dialog's settings, shows only the latest of quick changes, and
// leaves the window's drill at its pace while a long sheet is being drawn.
#include "window/sheetpreview.h"
#include "window/worksheetdialog.h"
#include "windowtest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The page as the PDF of the sheet holds it, rendered by poppler at size.
QImage pdfPage(const Worksheet &sheet, int page, QSize size)
{
    QTemporaryDir dir;
    QFile pdf(dir.filePath(u"sheet.pdf"_s));
    if (!pdf.open(QIODevice::WriteOnly) || !sheet.writePdf(pdf))
        return {};
    pdf.close();
    QProcess render;
    const QString number = QString::number(page + 1);
    render.start(QStandardPaths::findExecutable(u"pdftoppm"_s),
                 {u"-f"_s, number, u"-l"_s, number, u"-scale-to-x"_s,
                  QString::number(4 * size.width()), u"-scale-to-y"_s,
                  QString::number(4 * size.height()), u"-png"_s, u"-singlefile"_s, pdf.fileName(),
                  dir.filePath(u"page"_s)});
    if (!render.waitForFinished() || render.exitCode() != 0)
        return {};
    // Rendered four times as large and made smaller, so that each pixel holds the share of it
    // that ink covers, as the preview's painter draws it: poppler draws a line thinner than a
    // pixel a whole pixel wide.
    return QImage(dir.filePath(u"page.png"_s))
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// How far two pictures of a page lie apart: the share of their 4 x 4 blocks whose mean grey
// differs by more than a sixth of the scale. A number, a caption or a board that is not in both
// changes the blocks it covers; edges drawn a little apart change none. A face that has no bold
// of its own is made bold a little more on the screen than in the PDF: at 1x the title's and a
// key's numbers' blocks differ by a few in a thousand.
double apart(const QImage &a, const QImage &b)
{
    constexpr int Block = 4;
    if (a.size() != b.size() || a.isNull())
        return 1;
    int blocks = 0;
    int differing = 0;
    for (int by = 0; by + Block <= a.height(); by += Block) {
        for (int bx = 0; bx + Block <= a.width(); bx += Block) {
            int sum = 0;
            for (int y = by; y < by + Block; ++y) {
                for (int x = bx; x < bx + Block; ++x)
                    sum += qGray(a.pixel(x, y)) - qGray(b.pixel(x, y));
            }
            ++blocks;
            if (std::abs(sum) > Block * Block * 40)
                ++differing;
        }
    }
    return double(differing) / blocks;
}

// Two pictures of the same page lie closer than this, two of another page farther.
constexpr double Apart = 0.005;

// The large page as the dialog shows it, inside its frame.
QImage shownPage(SheetPreview *preview)
{
    auto *page = preview->findChild<QLabel *>(u"page"_s);
    return page->grab(page->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

void choose(QComboBox *box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

// The window's dialog, opened as a teacher opens it.
WorksheetDialog *openDialog(Form1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return nullptr;
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    auto *dialog = form.findChild<WorksheetDialog *>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

bool settled(SheetPreview *preview)
{
    return QTest::qWaitFor([preview] { return preview->sheet() && !preview->building(); }, 60000);
}

// Chooses the page (from 0; -1 the last) in the strip as a teacher does, and waits for it.
bool showPage(SheetPreview *preview, int page)
{
    auto *strip = preview->findChild<QListWidget *>(u"pages"_s);
    if (page < 0)
        page = strip->count() - 1;
    if (page != preview->currentPage()) {
        QListWidgetItem *item = strip->item(page);
        strip->scrollToItem(item);
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                          strip->visualItemRect(item).center());
    }
    return preview->currentPage() == page && settled(preview);
}

} // namespace

class TestSheetPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheSheetsPages_data();
    void showsTheSheetsPages();
    void followsEachSetting_data();
    void followsEachSetting();
    void showsOnlyTheLatestOfQuickChanges();
    void theDrillKeepsItsPaceWhileALongSheetIsDrawn();
    void closedWhileASheetIsDrawn();
};

void TestSheetPreview::showsTheSheetsPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<AnswerSheet>("answers");
    QTest::addColumn<int>("page"); // from 0; -1 the last
    QTest::addColumn<QSize>("window");
    const QSize plain = Form1::Design;
    const QSize projector(3840, 2160);
    QTest::newRow("20 on A4, the first question page")
        << u"constant-direct"_s << 20 << Paper::A4 << AnswerSheet::Full << 0 << plain;
    QTest::newRow("12 on B5, the full answer sheet")
        << u"formula-inverse"_s << 12 << Paper::B5 << AnswerSheet::Full << -1 << plain;
    QTest::newRow("200 on A4 at 3840 x 2160, the compact answer list's last page")
        << u"yvalue-r-mixed"_s << 200 << Paper::A4 << AnswerSheet::Compact << -1 << projector;
    QTest::newRow("6 on A3, no answers")
        << u"yvalue-f-inverse"_s << 6 << Paper::A3 << AnswerSheet::None << 0 << plain;
    QTest::newRow("30 on B4 at 3840 x 2160, the second page")
        << u"constant-mixed"_s << 30 << Paper::B4 << AnswerSheet::Compact << 1 << projector;
    QTest::newRow("20 on A4 at 3840 x 2160, the answer sheet")
        << u"formula-direct"_s << 20 << Paper::A4 << AnswerSheet::Full << -1 << projector;
}

// The preview follows the dialog's kind, count, paper and answers, and its page, chosen in the
// strip, is the sheet's page as the PDF holds it, drawn at the window's zoom; its name is the
// footer's.
void TestSheetPreview::showsTheSheetsPages()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(Paper, paper);
    QFETCH(AnswerSheet, answers);
    QFETCH(int, page);
    QFETCH(QSize, window);
    const auto form = ProgramWindow();
    form->resize(window);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY(form->scale() > 0);
    WorksheetDialog *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *preview = dialog->findChild<SheetPreview *>();
    QVERIFY(preview);
    QVERIFY(settled(preview));

    choose(dialog->findChild<QComboBox *>(u"kind"_s), kindNamed(kind)->option);
    dialog->findChild<QSpinBox *>(u"count"_s)->setValue(count);
    choose(dialog->findChild<QComboBox *>(u"paper"_s), int(paper));
    choose(dialog->findChild<QComboBox *>(u"answers"_s), int(answers));
    dialog->findChild<QSpinBox *>(u"seed"_s)->setValue(2027);
    QVERIFY(settled(preview));
    const Worksheet sheet(dialog->settings());
    QCOMPARE(preview->sheet()->pageCount(), sheet.pageCount());
    auto *strip = preview->findChild<QListWidget *>(u"pages"_s);
    QCOMPARE(strip->count(), sheet.pageCount());
    QVERIFY(page < sheet.pageCount());
    QVERIFY(showPage(preview, page));
    page = preview->currentPage();
    QCOMPARE(preview->findChild<QLabel *>(u"pageName"_s)->text(), sheet.pageName(page));
    QVERIFY(!preview->findChild<QLabel *>(u"building"_s)->isVisible());

    // At the window's zoom: as much larger as the dialog's text is.
    const QImage shown = shownPage(preview);
    QCOMPARE(shown.width(), int(std::lround(SheetPreview::PageWidth * form->scale())));
    dialog->grab().save(u"sheetpreview-%1x%2-%3.png"_s.arg(window.width())
                            .arg(window.height())
                            .arg(QString::fromUtf8(QTest::currentDataTag()))
                            .replace(u' ', u'_'));
    const double same = apart(shown, pdfPage(sheet, page, shown.size()));
    // The page of the next sheet number, only its numbers other, lies apart from it.
    WorksheetSettings other = sheet.settings();
    other.seed = other.seed % MostSeed + 1;
    const double another = apart(shown, pdfPage(Worksheet(other), page, shown.size()));
    QVERIFY2(
        same < Apart && another > Apart,
        qPrintable(u"apart from its page %1, from another sheet's %2"_s.arg(same).arg(another)));
    form->quit();
}

void TestSheetPreview::followsEachSetting_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value"); // the box's number, or its item's data
    QTest::newRow("the kind") << u"kind"_s << kindNamed(u"formula-mixed")->option;
    QTest::newRow("the count") << u"count"_s << 7;
    QTest::newRow("the paper") << u"paper"_s << int(Paper::A3);
    QTest::newRow("the answers") << u"answers"_s << int(AnswerSheet::Compact);
    QTest::newRow("the sheet number") << u"seed"_s << 2028;
}

// Each of the dialog's settings changed alone makes the preview again: its pages are the new
// sheet's, the last of them as the PDF holds it.
void TestSheetPreview::followsEachSetting()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    // On a projector, where a key's numbers and a title, made bold, are drawn as the PDF draws
    // them.
    const auto form = ProgramWindow();
    form->resize(3840, 2160);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY(form->scale() > 3);
    WorksheetDialog *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *preview = dialog->findChild<SheetPreview *>();
    dialog->findChild<QSpinBox *>(u"seed"_s)->setValue(2027);
    QVERIFY(settled(preview));
    QVERIFY(showPage(preview, -1));

    if (auto *combo = dialog->findChild<QComboBox *>(box))
        choose(combo, value);
    else
        dialog->findChild<QSpinBox *>(box)->setValue(value);
    QVERIFY(preview->building());
    QVERIFY(preview->findChild<QLabel *>(u"building"_s)->isVisible());
    QVERIFY(settled(preview));
    QVERIFY(!preview->findChild<QLabel *>(u"building"_s)->isVisible());
    const Worksheet sheet(dialog->settings());
    QCOMPARE(preview->findChild<QListWidget *>(u"pages"_s)->count(), sheet.pageCount());
    QVERIFY(showPage(preview, -1));
    QCOMPARE(preview->findChild<QLabel *>(u"pageName"_s)->text(),
             sheet.pageName(sheet.pageCount() - 1));
    const QImage shown = shownPage(preview);
    const double same = apart(shown, pdfPage(sheet, sheet.pageCount() - 1, shown.size()));
    QVERIFY2(same < Apart, qPrintable(u"apart from its page %1"_s.arg(same)));
    form->quit();
}

// Changes made faster than a sheet is drawn: the preview shows the last sheet alone, once,
// whatever the sheets asked for before it come to.
void TestSheetPreview::showsOnlyTheLatestOfQuickChanges()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    WorksheetDialog *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *preview = dialog->findChild<SheetPreview *>();
    QVERIFY(settled(preview));
    QSignalSpy shown(preview, &SheetPreview::shown);

    auto *count = dialog->findChild<QSpinBox *>(u"count"_s);
    auto *seed = dialog->findChild<QSpinBox *>(u"seed"_s);
    // A long sheet, then others, the last one short: the long one is still being drawn.
    count->setValue(200);
    choose(dialog->findChild<QComboBox *>(u"answers"_s), int(AnswerSheet::Full));
    seed->setValue(500);
    choose(dialog->findChild<QComboBox *>(u"paper"_s), int(Paper::B5));
    seed->setValue(501);
    count->setValue(3);
    QVERIFY(settled(preview));
    // Every sheet's worker done, and whatever they handed back delivered.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);

    const Worksheet sheet(dialog->settings());
    QCOMPARE(sheet.settings().count, 3);
    QCOMPARE(preview->sheet()->pageCount(), sheet.pageCount());
    QCOMPARE(preview->findChild<QListWidget *>(u"pages"_s)->count(), sheet.pageCount());
    const QImage page = shownPage(preview);
    QVERIFY2(apart(page, pdfPage(sheet, 0, page.size())) < Apart,
             "the page shown is not the last sheet's");
    form->quit();
}

// While sheets of 200 questions are drawn one after another, the window's drill takes its steps
// at its pace: as many waits as its pace fits into the time the sheets took. Drawn on the
// window's thread, each sheet would hold the drill to one step.
void TestSheetPreview::theDrillKeepsItsPaceWhileALongSheetIsDrawn()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // A pace of 10 ms: a sheet of 200 is drawn in the time of several steps.
    constexpr int PaceMs = 10;
    form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"0.01"_s);
    form->findChild<QComboBox *>(u"Combo2"_s)->setEditText(u"2000"_s);
    int waits = 0;
    form->drill().runs.setWaitObserver([&](int32_t) { ++waits; }, nullptr);
    WorksheetDialog *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *preview = dialog->findChild<SheetPreview *>();
    QVERIFY(settled(preview));
    dialog->findChild<QSpinBox *>(u"count"_s)->setValue(200);
    QVERIFY(settled(preview));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QVERIFY(!form->drill().runs.idle());

    auto *seed = dialog->findChild<QSpinBox *>(u"seed"_s);
    QElapsedTimer drawing;
    qint64 drawnMs = 0;
    int waitsWhileDrawn = 0;
    int sheets = 0;
    // Enough sheets for the drill to have taken some hundred steps meanwhile.
    while (drawnMs < 100 * PaceMs) {
        const int before = waits;
        drawing.start();
        seed->setValue(seed->value() % int(MostSeed) + 1);
        QVERIFY(preview->building());
        QVERIFY(settled(preview));
        drawnMs += drawing.elapsed();
        waitsWhileDrawn += waits - before;
        ++sheets;
    }
    QVERIFY(!form->drill().runs.idle());
    const double paced = double(drawnMs) / PaceMs;
    QVERIFY2(waitsWhileDrawn >= 0.5 * paced,
             qPrintable(u"%1 waits while %2 sheets were drawn, which its pace fits %3 into"_s
                            .arg(waitsWhileDrawn)
                            .arg(sheets)
                            .arg(paced)));
    form->quit();
}

// The dialog closed while a long sheet is being drawn: what its workers come to reaches no
// dialog that is gone, and a dialog opened again shows its own sheet.
void TestSheetPreview::closedWhileASheetIsDrawn()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    WorksheetDialog *dialog = openDialog(*form);
    QVERIFY(dialog);
    dialog->findChild<QSpinBox *>(u"count"_s)->setValue(200);
    QVERIFY(dialog->findChild<SheetPreview *>()->building());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"close"_s), Qt::LeftButton);
    QTRY_VERIFY(!form->findChild<WorksheetDialog *>());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *preview = dialog->findChild<SheetPreview *>();
    QVERIFY(settled(preview));
    QCOMPARE(preview->sheet()->settings().count, 20);
    const Worksheet sheet(dialog->settings());
    const QImage page = shownPage(preview);
    QVERIFY(apart(page, pdfPage(sheet, 0, page.size())) < Apart);
    form->quit();
}

LUMINADO_WINDOW_TEST_MAIN(TestSheetPreview)
#include "tst_sheetpreview.moc"
