// The number boxes under the real input method of a Japanese desktop: fcitx5 with mozc on, keys
// typed through the X server as a keyboard types them (tests/im/fcitx.sh sets the session up).
// A plain text box in the same window shows that the input method composes there.
#include "window/worksheetdialog.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Keys pressed and let go through the X server, one after another, by their X names. The
// window goes on taking events meanwhile, as it does while a teacher types; the input method
// hands each key on in its own time, so the caller waits for what the keys do.
bool type(const QStringList &keys)
{
    QProcess xdotool;
    xdotool.start(QStandardPaths::findExecutable(u"xdotool"_s),
                  QStringList{u"key"_s, u"--delay"_s, u"60"_s} + keys);
    if (!xdotool.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000))
        return false;
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Every pre-edit the input method shows in a widget.
class Composition : public QObject {
public:
    explicit Composition(QWidget *box)
    {
        box->installEventFilter(this);
        for (QWidget *child : box->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    QStringList preedits;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const QString preedit = static_cast<QInputMethodEvent *>(event)->preeditString();
            if (!preedit.isEmpty())
                preedits << preedit;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TestInputMethod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aPlainBoxComposes();
    void numberBoxesTakeDigitsAsTyped_data();
    void numberBoxesTakeDigitsAsTyped();
    void windowKeysActFromABox();

private:
    std::unique_ptr<Form1> m_form;
};

void TestInputMethod::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QCOMPARE(qEnvironmentVariable("QT_IM_MODULE"), u"fcitx"_s);
    m_form = ProgramWindow();
    QVERIFY(activate(m_form.get()));
}

// Without this the rest would prove nothing: mozc composes digits in a text box of the window
// that lets it in.
void TestInputMethod::aPlainBoxComposes()
{
    QLineEdit plain(m_form.get());
    plain.setGeometry(300, 20, 300, 40);
    plain.show();
    plain.setFocus();
    QTRY_VERIFY(plain.hasFocus());
    Composition seen(&plain);
    // mozc's server starts as a box that lets the input method in first takes the focus; keys
    // typed before it listens go past it. It says it listens with this file.
    const QString listens =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"mozc/.session.ipc"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(listens), 30000);
    QVERIFY(type({u"3"_s, u"0"_s}));
    QTRY_VERIFY2(!seen.preedits.isEmpty(), "mozc is not composing in a plain text box");
    QVERIFY(type({u"Return"_s}));
    QTRY_COMPARE(plain.text(), u"３０"_s);
}

void TestInputMethod::numberBoxesTakeDigitsAsTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text"); // what the window reads, or the dialog's value
    QTest::newRow("the pace, with its point first")
        << u"Combo1"_s << QStringList{u"period"_s, u"5"_s} << u".5"_s;
    QTest::newRow("the count") << u"Combo2"_s << QStringList{u"3"_s, u"0"_s} << u"30"_s;
    QTest::newRow("the sheet's count") << u"count"_s << QStringList{u"3"_s, u"0"_s} << u"30"_s;
    QTest::newRow("the sheet number")
        << u"seed"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s} << u"1234"_s;
}

// Typed with mozc on, digits go into the box as the keys give them: no pre-edit, nothing
// full-width, the value the teacher typed.
void TestInputMethod::numberBoxesTakeDigitsAsTyped()
{
    QFETCH(QString, box);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QVERIFY(activate(m_form.get()));
    std::unique_ptr<WorksheetDialog> dialog;
    QWidget *target = m_form->findChild<QComboBox *>(box);
    if (!target) {
        // The dialog laid into the window, where the input method has been seen composing: a
        // window of its own would have keys pass before the input method took it up.
        dialog = std::make_unique<WorksheetDialog>(0, m_form.get());
        dialog->setWindowFlags(Qt::Widget);
        dialog->move(300, 20);
        dialog->show();
        target = dialog->findChild<QSpinBox *>(box);
    }
    QVERIFY(target);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    auto *edit = target->findChild<QLineEdit *>();
    edit->selectAll();
    if (auto *spin = qobject_cast<QSpinBox *>(target))
        spin->selectAll();
    Composition seen(target);
    QVERIFY(type(keys));
    if (auto *spin = qobject_cast<QSpinBox *>(target))
        QTRY_COMPARE(QString::number(spin->value()), text);
    else
        QTRY_COMPARE(box == u"Combo1"_s ? m_form->Combo1() : m_form->Combo2(), text);
    QCOMPARE(seen.preedits, QStringList());
    if (auto *combo = qobject_cast<QComboBox *>(target))
        combo->setEditText(box == u"Combo1"_s ? u"1.0"_s : u"10"_s);
}

// A box has the focus during a drill and takes a "b": the remote's keys still act at once.
void TestInputMethod::windowKeysActFromABox()
{
    QVERIFY(activate(m_form.get()));
    auto *combo2 = m_form->findChild<QComboBox *>(u"Combo2"_s);
    combo2->setEditText(u"10"_s);
    m_form->findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"10."_s);
    combo2->setFocus();
    QTRY_VERIFY(combo2->hasFocus());
    QVERIFY(type({u"F5"_s}));
    QTRY_VERIFY(!m_form->drill().runs.idle());
    auto *label3 = m_form->findChild<QLabel *>(u"Label3"_s);
    QCOMPARE(label3->text(), u"比例定数は ・"_s);
    combo2->lineEdit()->end(false);
    Composition seen(combo2);
    QVERIFY(type({u"b"_s}));
    QTRY_COMPARE(combo2->currentText(), u"10b"_s);
    QVERIFY(!m_form->drill().paused());
    QVERIFY(type({u"Next"_s}));
    QTRY_COMPARE(label3->text(), u"比例定数は ・・ "_s);
    QVERIFY(type({u"Prior"_s}));
    QTRY_VERIFY(m_form->drill().paused());
    QVERIFY(type({u"Prior"_s}));
    QTRY_VERIFY(!m_form->drill().paused());
    QVERIFY(type({u"ctrl+q"_s}));
    QTRY_VERIFY(m_form->drill().runs.idle());
    QCOMPARE(seen.preedits, QStringList());
    combo2->setEditText(u"10"_s);
}

LUMINADO_WINDOW_TEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
