// The worksheet dialog of the real window: opened by Ctrl+P and by the board's menu during a
// drill, its kind that of the selected option, a PDF saved through the file dialog, and the
// drill going on as if nothing had happened; a save that fails said so, the file there kept.
#include "smalldisk.h"
#include "window/worksheetdialog.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// What a drill in the window has come to.
struct DrillState {
    int64_t questionNo = 0;
    int16_t lastValueX = 0;
    QStringList captions;
    bool operator==(const DrillState &) const = default;
};

DrillState stateOf(Form1 &form)
{
    DrillState s{form.drill().QuestionNo, form.drill().LastValueX, {}};
    for (int i = 0; i < SlotCount; ++i)
        s.captions << form.drill().board.caption(Slot(i));
    return s;
}

// Presses PDF に保存 and answers the file dialog with path as a user does, yes to replacing a
// file there, and OK to a message that may follow: the message's text, or none.
QString saveAs(WorksheetDialog &dialog, const QString &path)
{
    bool named = false;
    QString warned;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal); files && !named) {
            named = true;
            auto *name = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
            name->setText(path);
            // Pressed after this timeout returns: the file dialog's question that may follow
            // needs the timer again.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The file dialog asks before a file is replaced; the sheet's own message says OK.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
            warned = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(20);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"save"_s), Qt::LeftButton);
    answer.stop();
    return warned;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestWorksheetDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ctrlPDuringADrillSavesAPdfAndLeavesTheDrillAlone();
    void theBoardsMenuOpensTheDialog();
    void aPrinterGetsEveryPage();
    void aSaveThatFailsSaysSoAndLosesNothing_data();
    void aSaveThatFailsSaysSoAndLosesNothing();
    void numberBoxesTakeDigitsAsTyped_data();
    void numberBoxesTakeDigitsAsTyped();
};

void TestWorksheetDialog::ctrlPDuringADrillSavesAPdfAndLeavesTheDrillAlone()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // A drill of 反比例 / ｙの値f at its slowest pace, so that it stands at a wait throughout.
    QTest::mouseClick(form->findChild<QRadioButton *>(u"Option1_10"_s), Qt::LeftButton);
    form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"10."_s);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QVERIFY(!form->drill().runs.idle());
    const DrillState before = stateOf(*form);

    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    auto *dialog = form->findChild<WorksheetDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QComboBox *>(u"kind"_s)->currentText(), u"反比例・ｙの値f"_s);
    QCOMPARE(dialog->findChild<QSpinBox *>(u"count"_s)->value(), 20);
    QCOMPARE(dialog->findChild<QComboBox *>(u"paper"_s)->currentText(), u"A4 縦"_s);
    auto *answers = dialog->findChild<QComboBox *>(u"answers"_s);
    QCOMPARE(answers->currentText(), u"重ねて答え合わせ（問題と同じ並び）"_s);
    // The list of answers: for twenty questions, one page of them.
    answers->setCurrentIndex(answers->findText(u"答えの一覧（番号と答えだけ）"_s));
    auto *seed = dialog->findChild<QSpinBox *>(u"seed"_s);
    QVERIFY(seed->value() >= 1);
    seed->setValue(4321);
    dialog->findChild<QComboBox *>(u"paper"_s)->setCurrentIndex(2);
    QCOMPARE(dialog->findChild<QComboBox *>(u"paper"_s)->currentText(), u"B4 縦"_s);

    // The file dialog: its name typed and accepted as a user does.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    bool answered = false;
    QTimer fileDialog;
    connect(&fileDialog, &QTimer::timeout, [&] {
        auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!files || answered)
            return;
        answered = true;
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        auto *name = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    fileDialog.start(20);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_s), Qt::LeftButton);
    fileDialog.stop();
    QVERIFY(answered);
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY(dialog->findChild<QLabel *>(u"saved"_s)->text().contains(u"保存しました"_s));

    QProcess text;
    text.start(QStandardPaths::findExecutable(u"pdftotext"_s), {path, u"-"_s});
    QVERIFY(text.waitForFinished());
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(read.contains(u"反比例・ｙの値f"_s) && read.contains(u"プリント番号 4321"_s) &&
                 read.contains(u"第２０問"_s) && read.contains(u"解答 1 / 1"_s),
             qPrintable(read));
    QProcess info;
    info.start(QStandardPaths::findExecutable(u"pdfinfo"_s), {path});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"729 x 1032 pts"_s));

    // The sheet took nothing from the drill: its number, its x and its board are as they were,
    // and it still waits.
    QCOMPARE(stateOf(*form), before);
    QVERIFY(!form->drill().runs.idle());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"close"_s), Qt::LeftButton);
    QTRY_VERIFY(!form->findChild<WorksheetDialog *>());
    form->quit();
}

void TestWorksheetDialog::theBoardsMenuOpensTheDialog()
{
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->findChild<QRadioButton *>(u"Option1_7"_s), Qt::LeftButton);
    auto *board = form->findChild<QWidget *>(u"Picture1"_s);
    Q_EMIT board->customContextMenuRequested(QPoint(40, 40));
    auto *menu = board->findChild<QMenu *>(u"BoardMenu"_s);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().front()->text(), u"プリントを作る…"_s);
    menu->actions().front()->trigger();
    auto *dialog = form->findChild<WorksheetDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QComboBox *>(u"kind"_s)->currentText(), u"比例と反比例・式"_s);
    dialog->close();
}

void TestWorksheetDialog::aPrinterGetsEveryPage()
{
    // What the print dialog hands on: a printer, here one that prints to a file, with margins of
    // its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"printed.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    WorksheetSettings settings;
    settings.kind = kindNamed(u"constant-mixed");
    settings.count = 30;
    settings.paper = Paper::A3;
    settings.seed = 99;
    const Worksheet sheet(settings);
    QVERIFY(sheet.paint(printer));
    QProcess info;
    info.start(QStandardPaths::findExecutable(u"pdfinfo"_s), {path});
    QVERIFY(info.waitForFinished());
    const QString read = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(read.contains(QRegularExpression(u"Pages: +%1\\b"_s.arg(sheet.pageCount()))),
             qPrintable(read));
    QVERIFY2(read.contains(u"842 x 1191 pts"_s), qPrintable(read));
    QProcess text;
    text.start(QStandardPaths::findExecutable(u"pdftotext"_s), {u"-l"_s, u"1"_s, path, u"-"_s});
    QVERIFY(text.waitForFinished());
    const QString first = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(first.contains(u"第１問"_s) && first.contains(u"名前"_s), qPrintable(first));
}

void TestWorksheetDialog::aSaveThatFailsSaysSoAndLosesNothing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tmpfs");  // a nearly full tmpfs, or else a limit on a file's size
    QTest::addColumn<int>("roomKiB"); // left on the tmpfs, or the limit
    QTest::addColumn<QString>("reason");

    // A sheet of 3 questions is written in one write at the end, one of 200 in more.
    QTest::newRow("3 questions, 4 KiB free") << 3 << true << 4 << u"空き容量が足りません"_s;
    QTest::newRow("200 questions, 4 KiB free") << 200 << true << 4 << u"空き容量が足りません"_s;
    QTest::newRow("3 questions past a 4 KiB limit")
        << 3 << false << 4 << u"ファイルが大きすぎます"_s;
    QTest::newRow("200 questions, the last write past an 80 KiB limit")
        << 200 << false << 80 << u"ファイルが大きすぎます"_s;
}

void TestWorksheetDialog::aSaveThatFailsSaysSoAndLosesNothing()
{
    QFETCH(int, count);
    QFETCH(bool, tmpfs);
    QFETCH(int, roomKiB);
    QFETCH(QString, reason);
    const QByteArray old = "a sheet made last week";
    QTemporaryDir plain;
    std::optional<SmallDisk> disk;
    QString dir = plain.path();
    if (tmpfs) {
        disk.emplace(1024);
        if (!disk->ready())
            QSKIP(qPrintable(u"a small tmpfs cannot be had here: "_s + disk->why()));
        dir = disk->dir();
    }
    const QString full = dir + u"/sheet.pdf"_s;
    {
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    if (tmpfs)
        QVERIFY(disk->fillUpTo(roomKiB));
    const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Hidden);

    WorksheetDialog dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QSpinBox *>(u"count"_s)->setValue(count);
    auto *saved = dialog.findChild<QLabel *>(u"saved"_s);
    // One saved first, to a disk with room: its 「保存しました」 must not stay.
    const QTemporaryDir elsewhere;
    const QString first = elsewhere.filePath(u"first.pdf"_s);
    QCOMPARE(saveAs(dialog, first), QString());
    QVERIFY(saved->text().startsWith(u"保存しました"_s));

    QString warned;
    {
        std::optional<FileSizeLimit> limit;
        if (!tmpfs)
            limit.emplace(qint64(roomKiB) * 1024);
        warned = saveAs(dialog, full);
    }
    const QString said =
        u"保存できませんでした。書き込めません: "_s + full + u"（"_s + reason + u"）"_s;
    QCOMPARE(warned, said);
    QCOMPARE(saved->text(), said);
    QCOMPARE(contents(full), old);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
}

void TestWorksheetDialog::numberBoxesTakeDigitsAsTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // over the whole number
    QTest::addColumn<int>("value");     // 0: the value it had
    QTest::newRow("a full-width count") << u"count"_s << u"３０"_s << 30;
    QTest::newRow("a full-width sheet number") << u"seed"_s << u"１２３４"_s << 1234;
    QTest::newRow("half-width and full-width") << u"seed"_s << u"1２3"_s << 123;
    QTest::newRow("a count in kanji") << u"count"_s << u"二十"_s << 0;
    QTest::newRow("a full-width count above the most") << u"count"_s << u"２０１"_s << 20;
    QTest::newRow("a sheet number with a point") << u"seed"_s << u"１。５"_s << 15;
}

// The count and the sheet number keep the input method out, as the window's boxes do, and take
// full-width digits typed into them as digits; what is not a digit stays out.
void TestWorksheetDialog::numberBoxesTakeDigitsAsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, value);
    WorksheetDialog dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *spin = dialog.findChild<QSpinBox *>(box);
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    QVERIFY(query.value(Qt::ImHints).toInt() & Qt::ImhDigitsOnly);

    const int before = spin->value();
    spin->selectAll();
    auto *edit = spin->findChild<QLineEdit *>();
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(spin->value(), value ? value : before);
    QCOMPARE(dialog.settings().count, box == u"count"_s && value ? value : 20);
}

LUMINADO_WINDOW_TEST_MAIN(TestWorksheetDialog)
#include "tst_worksheetdialog.moc"
