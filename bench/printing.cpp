// The printing child: the window driven in-process where a press needs no display, and read
// back every few milliseconds for what its worksheet dialog shows.
#include "printing.h"

#include "boardwatch.h"
#include "children.h"
#include "platform/steadyclock.h"
#include "window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringBuilder>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

void say(const char *what, const QString &rest = QString())
{
    std::printf("%s %lld%s%s\n", what, (long long)monotonicNs(), rest.isEmpty() ? "" : " ",
                qPrintable(rest));
    std::fflush(stdout);
}

// Where a pointer clicks a control, in the display's coordinates.
QString centreOf(const QWidget &w)
{
    const QPoint at = w.mapToGlobal(w.rect().center());
    return QString::number(at.x()) % u' ' % QString::number(at.y());
}

QDialog *visibleDialog(const char *className, const QString &name = QString())
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className) && (name.isEmpty() || w->objectName() == name))
            return static_cast<QDialog *>(w);
    }
    return nullptr;
}

// What the worksheet dialog shows, read every few milliseconds: it opening, its 印刷… becoming
// usable, and each line it says. The reading stops with the window's thread, as a teacher's
// view of it would.
class DialogReading : public QObject {
public:
    explicit DialogReading(QObject *parent) : QObject(parent)
    {
        auto *timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &DialogReading::read);
        timer->start(2);
    }
    QDialog *dialog = nullptr;
    std::function<void(QPushButton *)> printEnabled;
    std::function<void(const QString &)> said;

private:
    void read()
    {
        if (!dialog) {
            dialog = visibleDialog("QDialog", u"WorksheetDialog"_s);
            if (!dialog)
                return;
            say("dialog");
        }
        auto *print = control<QPushButton>(*dialog, u"print"_s);
        if (print->isEnabled() != m_enabled) {
            m_enabled = print->isEnabled();
            if (m_enabled) {
                say("print_enabled", centreOf(*print));
                if (printEnabled)
                    printEnabled(print);
            }
        }
        for (const auto &[name, last] :
             {std::pair{u"printers"_s, &m_printers}, std::pair{u"saved"_s, &m_saved}}) {
            const QString text = control<QLabel>(*dialog, name)->text();
            if (text != *last) {
                *last = text;
                say("said", name % u' ' % text);
                if (said)
                    said(text);
            }
        }
    }
    bool m_enabled = false;
    QString m_printers, m_saved;
};

int drill(Form1 &window, int questions)
{
    auto *number = control<QWidget>(window, u"Label9"_s); // 第N問
    const qreal ratio = window.devicePixelRatioF();
    const QRect box(number->mapTo(&window, QPoint(0, 0)) * ratio, number->size() * ratio);
    BoardWatch watch;
    if (!watch.start(qgetenv("DISPLAY").toStdString(), uint32_t(window.winId()), box)) {
        std::fprintf(stderr, "the board cannot be watched on this display\n");
        return 2;
    }
    new DialogReading(&window);
    control<QComboBox>(window, u"Combo1"_s)->setEditText(u"1."_s);
    control<QComboBox>(window, u"Combo2"_s)->setEditText(QString::number(questions));
    control<QCheckBox>(window, u"Check1"_s)->setChecked(true); // 答えあり, as a class runs it
    QObject::connect(&window, &Form1::busyChanged, &window, [&window](bool busy) {
        if (busy)
            return;
        say("drill_end");
        QTimer::singleShot(0, &window, &Form1::quit);
    });
    say("started");
    control<QPushButton>(window, u"Command1"_s)->click();
    return QApplication::exec();
}

// The moment the input that quits reaches the program, before any widget has it: the press of
// Ctrl+Q, or the release of the mouse button that clicks 終了.
class QuitInput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key that a shortcut takes comes first, and only, as its override.
        const bool key =
            event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!m_said && ((key && static_cast<QKeyEvent *>(event)->keyCombination() ==
                                    QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) ||
                        event->type() == QEvent::MouseButtonRelease)) {
            m_said = true;
            say("input");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_said = false;
};

int idle(Form1 &window)
{
    new DialogReading(&window);
    qApp->installEventFilter(new QuitInput(&window));
    say("quit_button", centreOf(*control<QPushButton>(window, u"Command2"_s)));
    return QApplication::exec();
}

int submit(Form1 &window, int jobs)
{
    auto *reading = new DialogReading(&window);
    say("ready");
    static int left = 0;
    static bool waiting = false; // a job between 印刷 and its answer
    left = jobs;
    reading->printEnabled = [&window](QPushButton *print) {
        if (waiting || left == 0)
            return;
        waiting = true;
        QTimer::singleShot(300, &window, [&window, print] {
            say("press");
            print->click();
            // Qt's print dialog once it is shown; 印刷 in it is its accept.
            auto *poll = new QTimer(&window);
            QObject::connect(poll, &QTimer::timeout, &window, [poll] {
                QDialog *d = visibleDialog("QPrintDialog");
                if (!d)
                    return;
                poll->deleteLater();
                say("print_dialog");
                QTimer::singleShot(200, d, [d] {
                    say("accept");
                    d->accept();
                });
            });
            poll->start(2);
        });
    };
    reading->said = [&window](const QString &text) {
        if (!waiting || !text.contains(u"送りました"_s))
            return;
        say("sent");
        waiting = false;
        if (--left == 0)
            QTimer::singleShot(300, &window, &Form1::quit);
    };
    return QApplication::exec();
}

} // namespace

int childPrinting(Form1 &window, int argc, char *argv[])
{
    const char *mode = argc > 3 ? argv[3] : "";
    const int amount = argc > 4 ? std::atoi(argv[4]) : 0;
    if (std::strcmp(mode, "drill") == 0)
        return drill(window, amount > 0 ? amount : 8);
    if (std::strcmp(mode, "idle") == 0)
        return idle(window);
    if (std::strcmp(mode, "submit") == 0)
        return submit(window, amount > 0 ? amount : 10);
    std::fprintf(stderr, "no printing mode %s\n", mode);
    return 2;
}
