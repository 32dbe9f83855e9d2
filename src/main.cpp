// Start-up: the application's set-up, the cue, the window and its icon.
#include "sound/cueplayer.h"
#include "window/application.h"
#include "window/commandline.h"
#include "window/firstframe.h"
#include "window/fontconfigwarmup.h"
#include "window/form1.h"
#include "window/layout.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QIcon>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    CommandLine line;
    if (const auto status = ReadCommandLine(argc, argv, line))
        return *status;
    FontconfigWarmUp fonts;
    QApplication app(argc, argv);
    ChooseFace(fonts.wait());
    // Qt makes its own list of the installed faces on a thread while the window is built: the
    // first font that the window measures waits for it.
    std::jthread fontList([] { QFontDatabase::families(); });
    // The session bus is connected to on a thread too: the first caption that the window sets
    // starts the accessibility bridge, which asks the bus for the screen reader's.
    std::jthread bus([] { QDBusConnection::sessionBus(); });
    SetUpApplication(app);

    // The cue's player waits for the window's first frame: its worker loads the sound library and
    // connects to the server, which would take the processor and the dynamic loader from the
    // window as it is shown. No drill can ask for a cue before the window is on the screen.
    std::optional<CuePlayer> player;
    Form1 window([&player] {
        if (player)
            player->play();
        else
            QApplication::beep();
    });
    // Both long done: the window has measured its captions and started its accessibility bridge.
    fontList.join();
    bus.join();
    // The icon waits for the first frame too: decoding its images loads Qt's image plugins,
    // which would hold the window back by some milliseconds.
    FirstFrame firstFrame(&window, [&player] {
        player.emplace([] { QApplication::beep(); });
        QIcon icon;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            icon.addFile(u":/icons/%1x%1/apps/luminado.png"_s.arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
    // The desktop entry's projector action opens the window in full screen, zoomed to fit.
    if (line.fullScreen)
        window.setFullScreen(true);
    else
        window.show();
    return QApplication::exec();
}
