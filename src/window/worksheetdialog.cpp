// The worksheet dialog: kind, count, paper, answers and sheet number, then the system's print
// dialog or a PDF through the system's file dialog. The sheet is made on a drill of its own, so
// a drill going on in the window goes on undisturbed.
#include "worksheetdialog.h"

#include "core/controls.h"
#include "numberbox.h"
#include "print/sheetfile.h"
#include "sheetprinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStringBuilder>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WorksheetDialog::WorksheetDialog(int option, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"WorksheetDialog"_s);
    setWindowTitle(u"プリントを作る"_s);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"kind"_s);
    for (const KindRow &kind : questionKinds())
        m_kind->addItem(kind.japanese.toString(), kind.option);
    m_kind->setCurrentIndex(std::max(0, m_kind->findData(option)));

    m_count = new NumberBox(this);
    m_count->setObjectName(u"count"_s);
    m_count->setRange(1, MostQuestions);
    m_count->setValue(20);
    m_count->setSuffix(u" 問"_s);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(u"paper"_s);
    for (const Paper paper : Papers)
        m_paper->addItem(PaperName(paper) % u" 縦"_s, int(paper));

    m_answers = new QCheckBox(u"解答のページを付ける"_s, this);
    m_answers->setObjectName(u"answers"_s);
    m_answers->setChecked(true);

    // The same number makes the same sheet again.
    m_seed = new NumberBox(this);
    m_seed->setObjectName(u"seed"_s);
    m_seed->setRange(1, int(MostSeed));
    m_seed->setValue(int(RandomSheetNumber()));

    auto *form = new QFormLayout;
    form->addRow(u"問題の種類"_s, m_kind);
    form->addRow(u"問題の数"_s, m_count);
    form->addRow(u"用紙"_s, m_paper);
    form->addRow(QString(), m_answers);
    form->addRow(u"プリント番号"_s, m_seed);

    m_saved = new QLabel(this);
    m_saved->setObjectName(u"saved"_s);
    m_saved->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *printButton = buttons->addButton(u"印刷…"_s, QDialogButtonBox::ActionRole);
    printButton->setObjectName(u"print"_s);
    auto *save = buttons->addButton(u"PDF に保存…"_s, QDialogButtonBox::ActionRole);
    save->setObjectName(u"save"_s);
    auto *close = buttons->addButton(u"閉じる"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"close"_s);
    connect(save, &QPushButton::clicked, this, &WorksheetDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_printing = new SheetPrinting(
        this, printButton, [this] { return settings(); },
        [this](const QString &said) { m_saved->setText(said); });
    form->addRow(u"印刷するページ"_s, m_printing->partBox());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_printing->printerLine());
    layout->addWidget(m_saved);
    layout->addWidget(buttons);
}

WorksheetSettings WorksheetDialog::settings() const
{
    WorksheetSettings s;
    s.kind = kindOfOption(m_kind->currentData().toInt());
    s.count = m_count->value();
    s.paper = Paper(m_paper->currentData().toInt());
    s.answers = m_answers->isChecked() ? AnswerSheet::Full : AnswerSheet::None;
    s.seed = uint32_t(m_seed->value());
    return s;
}

std::optional<QString> WorksheetDialog::savePdf(const QString &path) const
{
    SheetFile file(path);
    if (const auto why = file.open())
        return why->ja;
    if (const auto why = file.write(Worksheet(settings())))
        return why->ja;
    return std::nullopt;
}

void WorksheetDialog::save()
{
    const WorksheetSettings s = settings();
    const QString name =
        u"プリント "_s % s.kind->japanese % u" "_s % QString::number(s.seed) % u".pdf"_s;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system's file dialog asks before a file is overwritten.
    const QString path = QFileDialog::getSaveFileName(
        this, u"PDF に保存"_s, QDir(folder).filePath(name), u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    if (const auto why = savePdf(path)) {
        // An earlier sheet's 「保存しました」 would read as if this one were saved too.
        const QString notSaved = u"保存できませんでした。"_s % *why;
        m_saved->setText(notSaved);
        QMessageBox::warning(this, u"プリントを作る"_s, notSaved);
        return;
    }
    m_saved->setText(u"保存しました: "_s % QDir::toNativeSeparators(path));
}

namespace {

void openDialog(QWidget *window, const Controls &controls)
{
    int option = 0;
    for (const KindRow &kind : questionKinds()) {
        if (controls.Option1(kind.option)) {
            option = kind.option;
            break;
        }
    }
    auto *dialog = new WorksheetDialog(option, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shown without a loop of its own: the drill's waits go on in the window's.
    dialog->open();
}

} // namespace

void OfferWorksheet(QWidget *window, QWidget *board, const Controls &controls)
{
    auto *key = new QShortcut(QKeySequence::Print, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window,
                     [window, &controls] { openDialog(window, controls); });
    board->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(board, &QWidget::customContextMenuRequested, window,
                     [window, board, &controls](const QPoint &at) {
                         auto *menu = new QMenu(board);
                         menu->setObjectName(u"BoardMenu"_s);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addAction(u"プリントを作る…"_s, window,
                                         [window, &controls] { openDialog(window, controls); });
                         menu->popup(board->mapToGlobal(at));
                     });
}
