// The worksheet dialog of the real window: opened by Ctrl+P and by the board's menu during a
// drill, its kind that of the selected option, a PDF saved through the file dialog, and the
// drill going on as if nothing had happened; a save that fails said so, the file there kept; a
// sheet printed through a print server of the test's own, the dialog saying what the server did.
#include "print/printqueue.h"
#include "printserver.h"
#include "smalldisk.h"
#include "window/worksheetdialog.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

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
QString saveAs(WorksheetDialog &dialog, const QString &path, bool *asked = nullptr)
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
                if (asked)
                    *asked = true;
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

// The rows of an image that hold dark ink: a text's height from its tallest glyph's top to its
// lowest one's foot.
int inkHeight(const QImage &image)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The width of the ink in part of an image that is darker than the face around it: a combo
// box's arrow in its strip, a check box's mark.
int inkWidth(const QImage &image, QRect part, int darkerThan)
{
    int left = -1, right = -1;
    part &= image.rect();
    for (int x = part.left(); x <= part.right(); ++x) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < darkerThan) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return left < 0 ? 0 : right - left + 1;
}

// A combo box's arrow: the ink in the strip at its right, inside its frame.
int arrowWidth(QWidget *combo)
{
    const QImage image = combo->grab().toImage();
    const int strip = image.width() / 4;
    return inkWidth(image, QRect(image.width() - strip, 3, strip - 4, image.height() - 6), 140);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString &path, int page)
{
    QProcess text;
    const QString p = QString::number(page);
    text.start(QStandardPaths::findExecutable(u"pdftotext"_s),
               {u"-f"_s, p, u"-l"_s, p, path, u"-"_s});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStandardPaths::findExecutable(u"pdfinfo"_s), {path});
    info.waitForFinished();
    const auto found = QRegularExpression(u"Pages: +(\\d+)"_s)
                           .match(QString::fromUtf8(info.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(1).toInt() : -1;
}

// The value of a job's attribute as the server keeps it in its control file: a tag, the name's
// length and the name, the value's length and the value; the last job's, none when absent.
QByteArray attribute(const QByteArray &attributes, const QByteArray &name)
{
    QByteArray key(2, 0);
    qToBigEndian(quint16(name.size()), key.data());
    key += name;
    const qsizetype at = attributes.lastIndexOf(key);
    if (at < 0 || at + key.size() + 2 > attributes.size())
        return {};
    const qsizetype from = at + key.size();
    const quint16 length = qFromBigEndian<quint16>(attributes.constData() + from);
    return attributes.mid(from + 2, length);
}

QDialog *printDialogOver(WorksheetDialog &dialog)
{
    return dialog.findChild<QDialog *>(u"PrintDialog"_s);
}

bool printSupportMapped()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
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
    void aTypedNameGetsPdf_data();
    void aTypedNameGetsPdf();
    void theLineSaysTheLastOutcome_data();
    void theLineSaysTheLastOutcome();
    void theFileDialogOpensInDocuments_data();
    void theFileDialogOpensInDocuments();
    void theCurrentDrillFillsTheSheet_data();
    void theCurrentDrillFillsTheSheet();
    void drawnAtTheWindowsZoom_data();
    void drawnAtTheWindowsZoom();
    void quitsWithTheDialogOpen_data();
    void quitsWithTheDialogOpen();
    // Before any test that opens the print dialog: the module, once loaded, stays.
    void printSupportIsLoadedForThePrintDialogOnly();
    void aJobReachesTheQueueAsChosen_data();
    void aJobReachesTheQueueAsChosen();
    void theDialogSaysWhatTheServerDid_data();
    void theDialogSaysWhatTheServerDid();

private:
    // Opens the worksheet dialog of form as Ctrl+P does.
    WorksheetDialog *openDialog(Form1 &form);
    PrintServer m_server;
};

WorksheetDialog *TestWorksheetDialog::openDialog(Form1 &form)
{
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        return nullptr;
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    return form.findChild<WorksheetDialog *>();
}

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
    // A paged device with margins of its own, as a printer has: the sheet still fills the page.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"printed.pdf"_s);
    QPdfWriter printer(path);
    printer.setResolution(1200);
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

void TestWorksheetDialog::aTypedNameGetsPdf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("there");    // a file of the name written is there already
    QTest::addColumn<QString>("saved"); // the name written
    QTest::newRow("a plain name") << u"宿題"_s << false << u"宿題.pdf"_s;
    QTest::newRow("a plain name, its .pdf there: asked first")
        << u"宿題"_s << true << u"宿題.pdf"_s;
    QTest::newRow("with .pdf") << u"宿題.pdf"_s << false << u"宿題.pdf"_s;
    QTest::newRow("with .PDF") << u"宿題.PDF"_s << false << u"宿題.PDF"_s;
}

// A name typed without an ending is saved with ".pdf", and the file dialog asks before it
// replaces a file of that name; one with an ending keeps it.
void TestWorksheetDialog::aTypedNameGetsPdf()
{
    QFETCH(QString, typed);
    QFETCH(bool, there);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    const QByteArray old = "last week's sheet";
    if (there) {
        QFile f(dir.filePath(saved));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    WorksheetDialog dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    bool asked = false;
    QCOMPARE(saveAs(dialog, dir.filePath(typed), &asked), QString());
    QCOMPARE(asked, there);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
    QVERIFY(contents(dir.filePath(saved)).startsWith("%PDF-"));
    QCOMPARE(dialog.findChild<QLabel *>(u"saved"_s)->text(),
             u"保存しました: "_s + dir.filePath(saved));
}

void TestWorksheetDialog::theLineSaysTheLastOutcome_data()
{
    QTest::addColumn<QList<bool>>("saves"); // each save: true where the disk takes it
    QTest::newRow("failed, then saved") << QList<bool>{false, true};
    QTest::newRow("saved, then failed") << QList<bool>{true, false};
    QTest::newRow("failed twice") << QList<bool>{false, false};
    QTest::newRow("saved twice") << QList<bool>{true, true};
}

// The dialog's line says what the last save came to, and nothing of an earlier one.
void TestWorksheetDialog::theLineSaysTheLastOutcome()
{
    QFETCH(QList<bool>, saves);
    QTemporaryDir dir;
    WorksheetDialog dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *line = dialog.findChild<QLabel *>(u"saved"_s);
    for (int i = 0; i < saves.size(); ++i) {
        const QString path = dir.filePath(u"sheet%1.pdf"_s.arg(i));
        QString warned;
        {
            // Past a limit of 4 KiB on a file's size the sheet cannot be written.
            std::optional<FileSizeLimit> limit;
            if (!saves[i])
                limit.emplace(4096);
            warned = saveAs(dialog, path);
        }
        const QString said = saves[i] ? QString(u"保存しました: "_s + path)
                                      : QString(u"保存できませんでした。書き込めません: "_s + path +
                                                u"（ファイルが大きすぎます）"_s);
        QCOMPARE(line->text(), said);
        QCOMPARE(warned, saves[i] ? QString() : said);
        QCOMPARE(QFile::exists(path), saves[i]);
    }
}

void TestWorksheetDialog::theFileDialogOpensInDocuments_data()
{
    QTest::addColumn<QString>("made");    // the folder made in the home, or none
    QTest::addColumn<QString>("named");   // the documents folder the desktop's user-dirs names
    QTest::addColumn<QString>("opensIn"); // under the home
    QTest::newRow("~/Documents") << u"Documents"_s << QString() << u"Documents"_s;
    QTest::newRow("no ~/Documents: the home") << QString() << QString() << QString();
    QTest::newRow("a Japanese desktop's ~/ドキュメント")
        << u"ドキュメント"_s << u"ドキュメント"_s << u"ドキュメント"_s;
    QTest::newRow("~/ドキュメント named but not there: the home")
        << QString() << u"ドキュメント"_s << QString();
}

// The file dialog opens in the user's documents folder, as the desktop names it, or in the home
// folder where there is none: never where the program happened to be started.
void TestWorksheetDialog::theFileDialogOpensInDocuments()
{
    QFETCH(QString, made);
    QFETCH(QString, named);
    QFETCH(QString, opensIn);
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        if (configBefore.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configBefore);
    });
    QVERIFY(QDir(home.path()).mkpath(u".config"_s));
    if (!made.isEmpty())
        QVERIFY(QDir(home.path()).mkpath(made));
    if (!named.isEmpty()) {
        QFile dirs(home.filePath(u".config/user-dirs.dirs"_s));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + named.toUtf8() + "\"\n");
    }
    // Started from a folder of its own, which the dialog must not open in.
    QTemporaryDir started;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(started.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    WorksheetDialog dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString opened;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!files || !files->isVisible())
            return;
        look.stop();
        opened = files->directory().absolutePath();
        files->reject();
    });
    look.start(20);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"save"_s), Qt::LeftButton);
    QCOMPARE(opened, QDir::cleanPath(home.path() + u"/"_s + opensIn));
}

void TestWorksheetDialog::theCurrentDrillFillsTheSheet_data()
{
    QTest::addColumn<QString>("when"); // a drill before the dialog, with it open, none, nested
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("sheetCount"); // the count filled in
    QTest::newRow("no drill yet: nothing offered") << u"none"_s << 3 << u"10"_s << 0;
    QTest::newRow("a drill before the dialog") << u"before"_s << 3 << u"12"_s << 12;
    QTest::newRow("a drill started with the dialog open") << u"open"_s << 8 << u"7"_s << 7;
    QTest::newRow("a drill nested in another: the nested one") << u"nested"_s << 10 << u"5"_s << 5;
    QTest::newRow("a drill longer than a sheet: its first questions")
        << u"before"_s << 4 << u"500"_s << MostQuestions;
}

// 「いまのドリル」 fills in the latest drill's kind, count and sheet number, read from the window's
// own drill as it was started, so that the sheet holds the questions the class just answered.
void TestWorksheetDialog::theCurrentDrillFillsTheSheet()
{
    QFETCH(QString, when);
    QFETCH(int, option);
    QFETCH(QString, count);
    QFETCH(int, sheetCount);
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"10."_s);
    const auto startDrill = [&](int kind, const QString &questions) {
        QTest::mouseClick(form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(kind)),
                          Qt::LeftButton);
        form->findChild<QComboBox *>(u"Combo2"_s)->setEditText(questions);
        QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    };
    // As after an f-kind question whose x was -3, which the next f-kind question avoids.
    form->drill().LastValueX = -3;
    if (when == u"before")
        startDrill(option, count);
    if (when == u"nested") {
        startDrill(0, u"3"_s);
        startDrill(option, count);
        QCOMPARE(int(form->drill().runs.depth()), 2);
    }
    // The dialog opened on another kind than the drill's.
    QTest::mouseClick(form->findChild<QRadioButton *>(u"Option1_1"_s), Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    auto *dialog = form->findChild<WorksheetDialog *>();
    QVERIFY(dialog);
    if (when == u"open")
        startDrill(option, count);
    auto *button = dialog->findChild<QPushButton *>(u"currentDrill"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"いまのドリル"_s);
    const std::optional<NumberedDrill> drill = form->session().lastDrill();
    QCOMPARE(button->isEnabled(), drill.has_value());
    QCOMPARE(drill.has_value(), sheetCount > 0);
    if (!drill) {
        form->quit();
        return;
    }
    QVERIFY(button->toolTip().contains(QString::number(drill->sheetNumber)));
    QTest::mouseClick(button, Qt::LeftButton);
    const WorksheetSettings s = dialog->settings();
    QCOMPARE(s.kind->option, option);
    QCOMPARE(s.count, sheetCount);
    QCOMPARE(s.seed, drill->sheetNumber);
    QCOMPARE(dialog->findChild<QSpinBox *>(u"seed"_s)->value(), int(drill->sheetNumber));
    // The sheet's draws start where the drill's did; another number is a sheet of its own.
    QCOMPARE(s.lastValueX, int16_t(-3));
    dialog->findChild<QSpinBox *>(u"seed"_s)->setValue(int(drill->sheetNumber % MostSeed) + 1);
    QCOMPARE(dialog->settings().lastValueX, int16_t(0));
    form->quit();
}

void TestWorksheetDialog::drawnAtTheWindowsZoom_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("zoomed");      // at the window's zoom, or as on any desktop
    QTest::addColumn<double>("tolerance"); // of the ratio: an arrow is 7 px wide at 1x
    QTest::newRow("the dialog's captions") << u"caption"_s << true << 0.08;
    QTest::newRow("the dialog's captions, the window zoomed with it open")
        << u"caption, zoomed later"_s << true << 0.08;
    QTest::newRow("the dialog's combo box arrow") << u"arrow"_s << true << 0.15;
    QTest::newRow("the dialog's combo box list") << u"list"_s << true << 0.08;
    QTest::newRow("the dialog's spin box arrows") << u"spin"_s << true << 0.15;
    // Its longest choice, which a box sized for its text at 1x would cut short at the zoom.
    QTest::newRow("the dialog's combo box: its text whole") << u"combo text"_s << true << 0.05;
    QTest::newRow("the board's menu: its caption") << u"menu"_s << true << 0.08;
    QTest::newRow("the board's menu: its caption whole") << u"menu width"_s << true << 0.08;
    QTest::newRow("Qt's file dialog: its captions") << u"files caption"_s << false << 0.08;
    QTest::newRow("Qt's file dialog: its combo box arrow") << u"files arrow"_s << false << 0.15;
}

// The worksheet dialog and the board's menu are drawn at the window's zoom as a whole, text and
// marks alike, in a window of 3840 x 2160 as in one at 1x; Qt's file dialog opened from the
// dialog is drawn at 1x in both, its marks too. Each measured in the pixels drawn.
void TestWorksheetDialog::drawnAtTheWindowsZoom()
{
    QFETCH(QString, what);
    QFETCH(bool, zoomed);
    QFETCH(double, tolerance);
    // A dialog opened at 1x follows the window to its zoom.
    const bool later = what == u"caption, zoomed later";
    const auto measure = [&what, later](QSize size, const QString &png) {
        const auto form = ProgramWindow();
        form->resize(later ? Form1::Design : size);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return -1;
        int measured = 0;
        QImage seen;
        if (what.startsWith(u"menu")) {
            auto *board = form->findChild<QWidget *>(u"Picture1"_s);
            Q_EMIT board->customContextMenuRequested(QPoint(40, 40));
            auto *menu = board->findChild<QMenu *>(u"BoardMenu"_s);
            if (!menu || !QTest::qWaitForWindowExposed(menu))
                return -1;
            seen = menu->grab().toImage();
            // Its caption's height, or its width: a caption cut short is narrower.
            measured = what == u"menu" ? inkHeight(seen) : inkWidth(seen, seen.rect(), 110);
            menu->close();
        } else {
            QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
            auto *dialog = form->findChild<WorksheetDialog *>();
            if (!dialog || !QTest::qWaitForWindowExposed(dialog))
                return -1;
            if (later) {
                const double zoom = std::min(size.width() / double(Form1::Design.width()),
                                             size.height() / double(Form1::Design.height()));
                form->resize(size);
                if (!QTest::qWaitFor([&] { return std::abs(form->scale() - zoom) < 1e-6; }))
                    return -1;
            }
            seen = dialog->grab().toImage();
            if (what.startsWith(u"caption")) {
                measured = inkHeight(dialog->findChild<QFormLayout *>()
                                         ->labelForField(dialog->findChild<QComboBox *>(u"kind"_s))
                                         ->grab()
                                         .toImage());
            } else if (what == u"arrow") {
                measured = arrowWidth(dialog->findChild<QComboBox *>(u"paper"_s));
            } else if (what == u"list") {
                // The second kind in the list, as the list is shown.
                auto *kind = dialog->findChild<QComboBox *>(u"kind"_s);
                kind->showPopup();
                QAbstractItemView *view = kind->view();
                if (!QTest::qWaitForWindowExposed(view->window()))
                    return -1;
                seen = view->window()->grab().toImage();
                measured = inkHeight(
                    view->viewport()->grab(view->visualRect(kind->model()->index(1, 0))).toImage());
                kind->hidePopup();
            } else if (what == u"spin") {
                measured = arrowWidth(dialog->findChild<QSpinBox *>(u"count"_s));
            } else if (what == u"combo text") {
                // The answers' first choice, the longest: its ink left of the arrows' strip.
                auto *answers = dialog->findChild<QComboBox *>(u"answers"_s);
                answers->setCurrentIndex(0);
                const QImage image = answers->grab().toImage();
                const int strip = image.width() / 4;
                measured = inkWidth(
                    image, QRect(3, 3, image.width() - strip - 3, image.height() - 6), 110);
            } else {
                QTimer look;
                QObject::connect(&look, &QTimer::timeout, [&] {
                    auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                    if (!files || !files->isVisible())
                        return;
                    look.stop();
                    seen = files->grab().toImage();
                    if (what == u"files caption")
                        measured = inkHeight(
                            files->findChild<QLabel *>(u"fileNameLabel"_s)->grab().toImage());
                    else
                        measured = arrowWidth(files->findChild<QComboBox *>(u"fileTypeCombo"_s));
                    files->reject();
                });
                look.start(20);
                QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_s), Qt::LeftButton);
            }
            dialog->close();
        }
        seen.save(png);
        return measured;
    };
    const int at1x = measure(Form1::Design, u"zoom-1x.png"_s);
    const QSize big(3840, 2160);
    const double zoom = std::min(big.width() / double(Form1::Design.width()),
                                 big.height() / double(Form1::Design.height()));
    const int atBig = measure(big, u"zoom-3840x2160.png"_s);
    QVERIFY2(at1x > 0 && atBig > 0, qPrintable(u"%1 and %2 px"_s.arg(at1x).arg(atBig)));
    const double ratio = double(atBig) / at1x;
    const double expected = zoomed ? zoom : 1.0;
    QVERIFY2(std::abs(ratio - expected) <= tolerance * expected,
             qPrintable(u"%1 px at 1x, %2 px at 3840 x 2160: %3 times, not %4"_s.arg(at1x)
                            .arg(atBig)
                            .arg(ratio)
                            .arg(expected)));
}

void TestWorksheetDialog::quitsWithTheDialogOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("終了") << u"button"_s;
    QTest::newRow("Ctrl+Q in the window") << u"window key"_s;
    QTest::newRow("Ctrl+Q in the dialog") << u"dialog key"_s;
}

// With the worksheet dialog open, and the window's drill going on, 終了 and Ctrl+Q end the
// program's loop and the drill with it.
void TestWorksheetDialog::quitsWithTheDialogOpen()
{
    QFETCH(QString, how);
    const auto form = ProgramWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"10."_s);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    auto *dialog = form->findChild<WorksheetDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTimer::singleShot(0, form.get(), [&] {
        if (how == u"button") {
            // Through the window system, as a pointer's click comes, where a dialog over the
            // window would hold it back.
            auto *quit = form->findChild<QPushButton *>(u"Command2"_s);
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              quit->mapTo(form.get(), quit->rect().center()));
        } else if (how == u"window key") {
            form->activateWindow();
            QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            // The dialog the active window, where the window's own keys do not reach.
            QApplication::setActiveWindow(dialog);
            if (QApplication::activeWindow() == dialog)
                QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
        }
    });
    // The program's loop, as main runs it; a quit that does not come leaves it to the watchdog.
    QTimer stuck;
    stuck.setSingleShot(true);
    bool quitted = true;
    QObject::connect(&stuck, &QTimer::timeout, [&] {
        quitted = false;
        QCoreApplication::exit(1);
    });
    stuck.start(5000);
    const int code = QCoreApplication::exec();
    QVERIFY2(quitted, "the program did not quit");
    QCOMPARE(code, 0);
    QVERIFY(form->drill().runs.idle());
}

void TestWorksheetDialog::printSupportIsLoadedForThePrintDialogOnly()
{
    QVERIFY2(m_server.start() && m_server.addQueue(u"Sheets"_s), qPrintable(m_server.why()));
    const auto form = ProgramWindow();
    auto *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *line = dialog->findChild<QLabel *>(u"printers"_s);
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), u"プリンター: Sheets"_s, 10000);
    // The window and its worksheet dialog, printers found, and no print support yet.
    QVERIFY(!printSupportMapped());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"print"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(printDialogOver(*dialog) && printDialogOver(*dialog)->isVisible(),
                             10000);
    QVERIFY(printSupportMapped());
    printDialogOver(*dialog)->reject();
}

void TestWorksheetDialog::aJobReachesTheQueueAsChosen_data()
{
    QTest::addColumn<QString>("part");     // the dialog's 印刷するページ
    QTest::addColumn<int>("count");        // questions on the sheet
    QTest::addColumn<int>("paper");        // the dialog's paper, by its place in the list
    QTest::addColumn<QString>("range");    // typed into the print dialog's pages; empty for all
    QTest::addColumn<int>("copies");       // set in the print dialog
    QTest::addColumn<QList<int>>("pages"); // the sheet's pages that reach the queue, from 1
    // 20 questions on A4 take two pages of questions and two of answers; 200 on B4 take more.
    QTest::newRow("the whole sheet, copies for a class")
        << u"問題と解答"_s << 20 << 0 << QString() << 30 << QList<int>{1, 2, 3, 4};
    QTest::newRow("the answer pages alone")
        << u"解答だけ"_s << 20 << 0 << QString() << 1 << QList<int>{3, 4};
    QTest::newRow("the questions' second page, on B4")
        << u"問題だけ"_s << 200 << 2 << u"2"_s << 2 << QList<int>{2};
}

void TestWorksheetDialog::aJobReachesTheQueueAsChosen()
{
    QFETCH(QString, part);
    QFETCH(int, count);
    QFETCH(int, paper);
    QFETCH(QString, range);
    QFETCH(int, copies);
    QFETCH(QList<int>, pages);
    QVERIFY2(m_server.start() && m_server.addQueue(u"Sheets"_s), qPrintable(m_server.why()));
    const auto form = ProgramWindow();
    auto *dialog = openDialog(*form);
    QVERIFY(dialog);
    dialog->findChild<QSpinBox *>(u"count"_s)->setValue(count);
    dialog->findChild<QComboBox *>(u"paper"_s)->setCurrentIndex(paper);
    dialog->findChild<QSpinBox *>(u"seed"_s)->setValue(4321);
    auto *parts = dialog->findChild<QComboBox *>(u"printPart"_s);
    parts->setCurrentIndex(parts->findText(part));
    QTemporaryDir dir;
    const QString whole = dir.filePath(u"whole.pdf"_s);
    QVERIFY(!dialog->savePdf(whole));

    auto *print = dialog->findChild<QPushButton *>(u"print"_s);
    QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 10000);
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(printDialogOver(*dialog) && printDialogOver(*dialog)->isVisible(),
                             10000);
    QDialog *printDialog = printDialogOver(*dialog);
    // The server's printers and nothing else: no file to print to.
    auto *printers = printDialog->findChild<QComboBox *>(u"printers"_s);
    QVERIFY(printers);
    QStringList offered;
    for (int i = 0; i < printers->count(); ++i)
        offered << printers->itemText(i);
    QCOMPARE(offered, QStringList{u"Sheets"_s});
    printDialog->findChild<QSpinBox *>(u"copies"_s)->setValue(copies);
    if (!range.isEmpty()) {
        printDialog->findChild<QRadioButton *>(u"pagesRadioButton"_s)->setChecked(true);
        printDialog->findChild<QLineEdit *>(u"pagesLineEdit"_s)->setText(range);
    }
    const auto buttons = printDialog->findChildren<QPushButton *>();
    const auto printButton =
        std::find_if(buttons.begin(), buttons.end(), [](QPushButton *b) { return b->isDefault(); });
    QVERIFY(printButton != buttons.end());
    // A message of the print dialog's own is answered and told.
    QString boxed;
    QTimer boxes;
    connect(&boxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxed = box->text();
            box->reject();
        }
    });
    boxes.start(50);
    QTest::mouseClick(*printButton, Qt::LeftButton);
    boxes.stop();
    QVERIFY2(boxed.isEmpty(), qPrintable(boxed));

    auto *said = dialog->findChild<QLabel *>(u"saved"_s);
    const QString sent = u"Sheets に "_s % QString::number(pages.size()) % u" ページ"_s %
                         (copies > 1 ? u" × "_s % QString::number(copies) % u" 部"_s : QString()) %
                         u"を送りました"_s;
    QTRY_COMPARE_WITH_TIMEOUT(said->text(), sent, 10000);
    // The document as the server took it.
    const QString out = m_server.lastDocument();
    QCOMPARE(pdfPages(out), int(pages.size()));
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(pdfText(out, i + 1), pdfText(whole, pages.at(i)));
    // The server writes the job's attributes down a little after it took the job.
    QTRY_VERIFY_WITH_TIMEOUT(!attribute(m_server.jobAttributes(), "job-name").isEmpty(), 30000);
    const QByteArray attributes = m_server.jobAttributes();
    QCOMPARE(attribute(attributes, "job-name"), printJobTitle(dialog->settings()).toUtf8());
    QCOMPARE(qFromBigEndian<qint32>(attribute(attributes, "copies").constData()), copies);
    QCOMPARE(attribute(attributes, "media"), printMedia(dialog->settings().paper).toUtf8());
}

void TestWorksheetDialog::theDialogSaysWhatTheServerDid_data()
{
    QTest::addColumn<QString>("server"); // what the server is when the dialog opens
    QTest::addColumn<QString>("line");   // the dialog's printer line then
    QTest::addColumn<QString>("said");   // the dialog's message after 印刷 in the print dialog;
                                         // empty where there is nothing to print to
    QTest::newRow("no server") << u"none"_s << u"プリンターがありません"_s << QString();
    QTest::newRow("no printer") << u"empty"_s << u"プリンターがありません"_s << QString();
    QTest::newRow("a server that does not answer")
        << u"frozen"_s << u"プリンターが応答しません"_s << QString();
    QTest::newRow("gone after the dialog found it")
        << u"killed"_s << u"プリンターがありません"_s << QString();
    QTest::newRow("a printer added while the dialog is open")
        << u"added"_s << u"プリンター: Sheets"_s << u"Sheets に 4 ページを送りました"_s;
    QTest::newRow("a queue that rejects jobs")
        << u"rejecting"_s << u"プリンター: Sheets"_s << u"Sheets は印刷を受け付けていません"_s;
    QTest::newRow("a paused queue") << u"paused"_s << u"プリンター: Sheets"_s
                                    << u"Sheets は一時停止中です。再開すると印刷されます"_s;
}

void TestWorksheetDialog::theDialogSaysWhatTheServerDid()
{
    QFETCH(QString, server);
    QFETCH(QString, line);
    QFETCH(QString, said);
    m_server.stop();
    if (server != u"none") {
        QVERIFY2(m_server.start(), qPrintable(m_server.why()));
        if (server != u"empty" && server != u"added")
            QVERIFY2(m_server.addQueue(u"Sheets"_s), qPrintable(m_server.why()));
        if (server == u"rejecting")
            QVERIFY2(m_server.reject(u"Sheets"_s), qPrintable(m_server.why()));
        if (server == u"paused")
            QVERIFY2(m_server.pause(u"Sheets"_s), qPrintable(m_server.why()));
        if (server == u"frozen")
            m_server.freeze();
    }
    const auto form = ProgramWindow();
    auto *dialog = openDialog(*form);
    QVERIFY(dialog);
    auto *printers = dialog->findChild<QLabel *>(u"printers"_s);
    auto *print = dialog->findChild<QPushButton *>(u"print"_s);
    // Asked at once, the answer still to come.
    QCOMPARE(printers->text(), u"プリンターを探しています…"_s);
    QVERIFY(!print->isEnabled());
    if (server == u"added") {
        QTRY_COMPARE_WITH_TIMEOUT(printers->text(), u"プリンターがありません"_s, 10000);
        QVERIFY2(m_server.addQueue(u"Sheets"_s), qPrintable(m_server.why()));
    }
    if (server == u"killed") {
        QTRY_COMPARE_WITH_TIMEOUT(printers->text(), u"プリンター: Sheets"_s, 10000);
        m_server.stop();
        QTest::mouseClick(print, Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(printers->text(), line, 10000);
    // Whatever the server does, the sheet can still be saved and the dialog closed.
    QVERIFY(dialog->findChild<QPushButton *>(u"save"_s)->isEnabled());
    QVERIFY(dialog->findChild<QPushButton *>(u"close"_s)->isEnabled());
    if (said.isEmpty()) {
        QVERIFY(!print->isEnabled());
        QVERIFY(!printDialogOver(*dialog));
    } else {
        QTRY_VERIFY(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(printDialogOver(*dialog) && printDialogOver(*dialog)->isVisible(),
                                 10000);
        printDialogOver(*dialog)->accept();
        // The server's own words may follow.
        QTRY_VERIFY2_WITH_TIMEOUT(dialog->findChild<QLabel *>(u"saved"_s)->text().startsWith(said),
                                  qPrintable(dialog->findChild<QLabel *>(u"saved"_s)->text()),
                                  10000);
    }
    m_server.thaw();
}

LUMINADO_WINDOW_TEST_MAIN(TestWorksheetDialog)
#include "tst_worksheetdialog.moc"
