// The application's one set-up.
#include "application.h"

#include "facestyle.h"
#include "japanese.h"
#include "layout.h"

#include <QApplication>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

void SetUpApplication(QApplication &app)
{
    QApplication::setApplicationName(u"luminado"_s);
    // No display name: Qt would append it to the caption in the frame's title. The mixer names
    // the program through the sound stream's own properties.
    QApplication::setApplicationVersion(u"1.00"_s);
    // The desktop matches the window to luminado.desktop by this name (the app id on Wayland).
    QGuiApplication::setDesktopFileName(u"luminado"_s);
    QApplication::setStyle(new FaceStyle(QStyleFactory::create(u"Fusion"_s)));
    SpeakJapanese(app);
    QApplication::setFont(Face(12));
}
