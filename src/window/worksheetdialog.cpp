// The worksheet dialog: kind, count, paper, answers and sheet number, then the system's print
// dialog or a PDF through the system's file dialog. The sheet is made on a drill of its own, so
// a drill going on in the window goes on undisturbed.
#include "worksheetdialog.h"

#include "core/controls.h"
#include "facestyle.h"
#include "numberbox.h"
#include "print/sheetfile.h"
#include "sheetpreview.h"
#include "sheetprinting.h"
#include "typeset/face.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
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
    // Beside the window, not over it: the drill's buttons and keys go on working, 終了 too.
    setWindowModality(Qt::NonModal);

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
        m_paper->addItem(paperName(paper) % u" 縦"_s, int(paper));

    // The full sheet first, the one a class's sheets are checked with by laying it over them.
    m_answers = new QComboBox(this);
    m_answers->setObjectName(u"answers"_s);
    m_answers->addItem(u"重ねて答え合わせ（問題と同じ並び）"_s, int(AnswerSheet::Full));
    m_answers->addItem(u"答えの一覧（番号と答えだけ）"_s, int(AnswerSheet::Compact));
    m_answers->addItem(u"なし"_s, int(AnswerSheet::None));

    // The same number makes the same sheet again.
    m_seed = new NumberBox(this);
    m_seed->setObjectName(u"seed"_s);
    m_seed->setRange(1, int(MostSeed));
    m_seed->setValue(int(randomSheetNumber()));

    auto *form = new QFormLayout;
    form->addRow(u"問題の種類"_s, m_kind);
    form->addRow(u"問題の数"_s, m_count);
    form->addRow(u"用紙"_s, m_paper);
    form->addRow(u"解答"_s, m_answers);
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

    // The sheet's pages beside its settings, made again as any of them changes.
    auto *preview = new SheetPreview(this);
    const auto follow = [this, preview] { preview->setSettings(settings()); };
    connect(m_kind, &QComboBox::currentIndexChanged, preview, follow);
    connect(m_count, &QSpinBox::valueChanged, preview, follow);
    connect(m_paper, &QComboBox::currentIndexChanged, preview, follow);
    connect(m_answers, &QComboBox::currentIndexChanged, preview, follow);
    connect(m_seed, &QSpinBox::valueChanged, preview, follow);
    follow();
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(preview);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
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
    s.answers = AnswerSheet(m_answers->currentData().toInt());
    s.seed = uint32_t(m_seed->value());
    // The drill just done is made again from where its draws began, as long as the sheet is
    // still that drill's kind, count and number.
    if (m_lastDrill && m_lastDrill->option == s.kind->option &&
        std::min<int64_t>(m_lastDrill->count, MostQuestions) == s.count &&
        m_lastDrill->sheetNumber == s.seed)
        s.lastValueX = m_lastDrill->lastValueX;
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

QString WorksheetDialog::saveFolder()
{
    // The documents folder as the desktop names it (ドキュメント, 書類 or Documents), once it is
    // there; without one the file dialog would open wherever the program was started.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void WorksheetDialog::save()
{
    const WorksheetSettings s = settings();
    const QString name =
        u"プリント "_s % s.kind->japanese % u" "_s % QString::number(s.seed) % u".pdf"_s;
    QFileDialog files(this, u"PDF に保存"_s, QDir(saveFolder()).filePath(name), u"PDF (*.pdf)"_s);
    files.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending is given ".pdf" by the file dialog itself, so that it asks
    // before replacing a file of the name that is written, and lists the sheet under its filter.
    files.setDefaultSuffix(u"pdf"_s);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const QString path = files.selectedFiles().constFirst();
    // The line says the last outcome only: an earlier sheet's 「保存しました」 would read as if
    // this one were saved too, and an earlier failure as if this one had failed.
    if (const auto why = savePdf(path)) {
        const QString notSaved = u"保存できませんでした。"_s % *why;
        m_saved->setText(notSaved);
        QMessageBox::warning(this, u"プリントを作る"_s, notSaved);
        return;
    }
    m_saved->setText(u"保存しました: "_s % QDir::toNativeSeparators(path));
}

void WorksheetDialog::offerDrillsOf(const DrillSession &session)
{
    if (!m_drill) {
        m_drill = new QPushButton(u"いまのドリル"_s, this);
        m_drill->setObjectName(u"currentDrill"_s);
        // Enter in a number box is no press of it.
        m_drill->setAutoDefault(false);
        if (auto *form = findChild<QFormLayout *>())
            form->addRow(QString(), m_drill);
        connect(m_drill, &QPushButton::clicked, this, [this] {
            if (!m_lastDrill)
                return;
            m_kind->setCurrentIndex(std::max(0, m_kind->findData(m_lastDrill->option)));
            // A drill longer than a sheet takes: its first questions, the box held to its most.
            m_count->setValue(int(std::min<int64_t>(m_lastDrill->count, MostQuestions)));
            m_seed->setValue(int(m_lastDrill->sheetNumber));
        });
    }
    showDrill(session.lastDrill());
    connect(&session, &DrillSession::drillStarted, this,
            [this](const NumberedDrill &drill) { showDrill(drill); });
}

void WorksheetDialog::showDrill(const std::optional<NumberedDrill> &drill)
{
    m_lastDrill = drill;
    m_drill->setEnabled(drill.has_value());
    const KindRow *kind = drill ? kindOfOption(drill->option) : nullptr;
    const QString what = kind ? kind->japanese % u"　"_s % QString::number(drill->count) %
                                    u" 問　プリント番号 "_s % QString::number(drill->sheetNumber)
                              : u"ドリルをすると、その問題をプリントにできます"_s;
    m_drill->setToolTip(what);
    m_drill->setAccessibleDescription(what);
}

namespace {

// The dialog at the window's zoom, and again as the zoom changes: its text in the window's face
// at that size, its marks, arrows and rings drawn by the style at the dialog's own "zoom". Qt's
// own dialogs opened from it are windows of their own, drawn as on any desktop.
class ZoomFollower : public QObject {
public:
    ZoomFollower(QWidget *dialog, QWidget *window) : QObject(dialog), m_dialog(dialog)
    {
        window->installEventFilter(this);
        follow(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "zoom")
            follow(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void follow(const QWidget *window)
    {
        const double zoom = FaceStyle::zoomOf(window);
        m_dialog->setProperty("zoom", zoom);
        m_dialog->setFont(boardFace(12, false, zoom));
        m_dialog->adjustSize();
    }

    QWidget *m_dialog;
};

void openDialog(QWidget *window, const Controls &controls, const DrillSession &session)
{
    // One dialog: asked for again, the one open comes to the front as it stands.
    if (auto *open = window->findChild<WorksheetDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    int option = 0;
    for (const KindRow &kind : questionKinds()) {
        if (controls.Option1(kind.option)) {
            option = kind.option;
            break;
        }
    }
    auto *dialog = new WorksheetDialog(option, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->offerDrillsOf(session);
    new ZoomFollower(dialog, window);
    // Ctrl+Q quits from the dialog as from the window, closing both.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), dialog);
    QObject::connect(quit, &QShortcut::activated, window, &QWidget::close);
    // Shown without a loop of its own: the drill's waits go on in the window's.
    dialog->show();
}

} // namespace

void offerWorksheet(QWidget *window, QWidget *board, const Controls &controls,
                    const DrillSession &session)
{
    auto *key = new QShortcut(QKeySequence::Print, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window,
                     [window, &controls, &session] { openDialog(window, controls, session); });
    board->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(board, &QWidget::customContextMenuRequested, window,
                     [window, board, &controls, &session](const QPoint &at) {
                         auto *menu = new QMenu(board);
                         menu->setObjectName(u"BoardMenu"_s);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         // At the window's zoom, read from the back of the room.
                         menu->setFont(boardFace(12, false, FaceStyle::zoomOf(window)));
                         menu->addAction(u"プリントを作る…"_s, window,
                                         [window, &controls, &session] {
                                             openDialog(window, controls, session);
                                         });
                         menu->popup(board->mapToGlobal(at));
                     });
}
