// The application's one set-up.
#include "application.h"

#include "japanese.h"
#include "typeset/face.h"
#include "window/facestyle.h"

#include <QApplication>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

void setUpApplication(QApplication &app)
{
    // One name for the desktop: the desktop entry's, the software centre's id, the window's
    // class on X11 and its app id on Wayland.
    QApplication::setApplicationName(u"jp.luminado.drill"_s);
    // No display name: Qt would append it to the caption in the frame's title. The mixer names
    // the program through the sound stream's own properties.
    QApplication::setApplicationVersion(u"1.00"_s);
    QGuiApplication::setDesktopFileName(u"jp.luminado.drill"_s);
    QApplication::setStyle(new FaceStyle(QStyleFactory::create(u"Fusion"_s)));
    speakJapanese(app);
    QApplication::setFont(boardFace(12));
}
