// Start-up: the application, its name, icon, style, translations and face, and the window.
#include "sound/cueplayer.h"
#include "window/firstframe.h"
#include "window/form1.h"
#include "window/japanese.h"
#include "window/layout.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Qt draws glyphs above 64 px as outlines, afresh at every paint. The board's captions (60 and
    // 72 pt: 80 and 96 px, twice that on a 2x screen) are repainted at every reveal step, so their
    // glyphs are kept in the glyph cache instead: that halves the CPU of a running drill.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "200");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"luminado"_s);
    QApplication::setApplicationDisplayName(u"比例と反比例"_s);
    QApplication::setApplicationVersion(u"1.00"_s);
    // The desktop matches the window to luminado.desktop by this name (the app id on Wayland).
    QGuiApplication::setDesktopFileName(u"luminado"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));

    SpeakJapanese(app);

    QApplication::setFont(Face(12));

    CuePlayer player([] { QApplication::beep(); });
    Form1 window([&player] { player.play(); });
    // The icon waits for the first frame: decoding its images loads Qt's image plugins, which
    // would hold the window back by some milliseconds.
    FirstFrame firstFrame(&window, [] {
        LogFirstFrame();
        QIcon icon;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            icon.addFile(u":/icons/%1x%1/apps/luminado.png"_s.arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
    window.show();
    return QApplication::exec();
}
