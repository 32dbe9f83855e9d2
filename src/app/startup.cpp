// The program's one start-up.
#include "startup.h"

#include "application.h"
#include "commandline.h"
#include "missingface.h"
#include "platform/bufferwarmup.h"
#include "platform/firstframe.h"
#include "platform/screensaverinhibitor.h"
#include "platform/steadyclock.h"
#include "platform/undrawablewindow.h"
#include "platform/windowgonefilter.h"
#include "say.h"
#include "sound/cueplayer.h"
#include "typeset/face.h"
#include "window/form1.h"

#include <QDBusConnection>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

Startup *current = nullptr;

// What the desktop gives the window, kept as long as the window.
class DesktopTies : public QObject {
public:
    std::optional<BufferWarmUp> buffer;
    std::optional<WindowGoneFilter> gone;
};

} // namespace

Startup::SoundEnvironment::SoundEnvironment()
{
    CuePlayer::prepareEnvironment();
}

Startup::Connected::Connected(DisplayWatch &watch, const QApplication &)
{
    watch.connected();
}

Startup::FaceChosen::FaceChosen(FontconfigWarmUp &fonts, const Connected &)
{
    chooseFace(fonts.wait());
}

Startup::SetUp::SetUp(QApplication &app, const FaceChosen &)
{
    setUpApplication(app);
}

Startup::Startup(int &argc, char **argv)
    : m_fonts(installedFamilies), m_app(argc, argv), m_connected(m_watch, m_app),
      m_face(m_fonts, m_connected), m_fontList([] { QFontDatabase::families(); }),
      m_bus([] { QDBusConnection::sessionBus(); }), m_setUp(m_app, m_face)
{
    Q_ASSERT(!current);
    current = this;
}

Startup::~Startup()
{
    current = nullptr;
}

Startup &Startup::instance()
{
    Q_ASSERT(current);
    return *current;
}

std::unique_ptr<Form1> Startup::window(std::function<void()> beep)
{
    auto ties = std::make_unique<DesktopTies>();
    Form1::Parts parts{std::make_unique<SteadyClock>(), std::move(beep), {}, m_smallScale.factor()};
    // The window's buffer, where it can be had before the first paint: made as the window is
    // built, its memory is taken while the controls are.
    if (BufferWarmUp::possible())
        parts.nativeWindowMade = [&ties = *ties](QWidget &w) {
            ties.buffer.emplace(w.backingStore(), w.size());
        };
    auto window = std::make_unique<Form1>(std::move(parts));
    // Both long done: the window has measured its captions and started its accessibility bridge.
    if (m_fontList.joinable())
        m_fontList.join();
    if (m_bus.joinable())
        m_bus.join();
    // The screen must not blank while the learners are watching the board.
    QObject::connect(window.get(), &Form1::busyChanged, new ScreenSaverInhibitor(window.get()),
                     &ScreenSaverInhibitor::setBusy);
    // A display of a depth that the raster engine cannot draw into leaves the window plain.
    if (ties->buffer && UndrawableWindow::undrawable(*window)) {
        printLine(stderr,
                  say(u"luminado: この画面の色数では描けないため、ウィンドウは空白のままです"_s,
                      u"luminado: the window cannot be drawn at this display's "
                      u"colour depth and stays blank"_s));
        new UndrawableWindow(*window);
    }
    // A window destroyed by another client ends the program as 終了 does.
    ties->gone.emplace(window.get(), [w = window.get()] { w->quit(); });
    ties.release()->setParent(window.get());
    return window;
}

int Startup::run(bool fullScreen)
{
    // The cue's player waits for the window's first frame: its worker loads the sound library and
    // connects to the server, which would take the processor and the dynamic loader from the
    // window as it is shown. No drill can ask for a cue before the window is on the screen.
    std::optional<CuePlayer> player;
    const auto window = this->window([&player] {
        if (player)
            player->play();
        else
            QApplication::beep();
    });
    // The icon waits for the first frame too: decoding its images loads Qt's image plugins,
    // which would hold the window back by some milliseconds.
    FirstFrame firstFrame(window.get(), [&player] {
        player.emplace([] { QApplication::beep(); });
        QIcon icon;
        // One picture a size that the program holds (":/icons/16x16/apps/luminado.png"), read as
        // what it is: a reader left to find out the format asks every image plugin.
        for (const QString &size : QDir(u":/icons"_s).entryList()) {
            QImageReader reader(u":/icons/%1/apps/luminado.png"_s.arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            icon.addPixmap(QPixmap::fromImage(reader.read()));
        }
        QApplication::setWindowIcon(icon);
    });
    // The desktop entry's projector action opens the window in full screen, zoomed to fit.
    if (fullScreen)
        window->setFullScreen(true);
    else
        window->show();
    // Without a Japanese face every caption is a row of boxes: the teacher is told which package
    // draws them, before the window is used, and so is the terminal.
    if (!layoutFaceInstalled()) {
        printLine(stderr, missingFaceLine());
        auto *notice = new QMessageBox(QMessageBox::Warning, u"luminado"_s, missingFaceNotice(),
                                       QMessageBox::Ok, window.get());
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->open();
    }
    return QApplication::exec();
}
