// The program's one start-up, which its window tests and the benchmark run too.
#pragma once

#include "displaywatch.h"
#include "platform/fontconfigwarmup.h"
#include "platform/smallscalefactor.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <thread>

class Form1;

// Everything from the command line on to the window, in the one order it can run in. Each stage
// is a member made from the ones above it, so that the compiler keeps the order: fontconfig's
// start-up runs while the application connects to the display; the face is chosen from its list
// before anything asks for a font; Qt's own list of faces and the session bus are made on threads
// while the first window is built, and joined once it is.
class Startup {
public:
    // argc and argv as the command line gave them, after the program has read its own options.
    Startup(int &argc, char **argv);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // The one start-up of this process.
    static Startup &instance();

    // The window as the program builds it: its steady clock, its native window early where the
    // platform has one, the screen saver held while it is busy, and the program ended as 終了 ends
    // it should another client destroy it. beep sounds the cue.
    std::unique_ptr<Form1> window(std::function<void()> beep);

    // The program itself: the window, shown or in full screen, with the cue's player and the
    // icon made once its first frame is on the screen; returns as the event loop does.
    int run(bool fullScreen);

private:
    // The application connected to its display: the watch on the connection ends.
    struct Connected {
        Connected(DisplayWatch &watch, const QApplication &app);
    };
    // The face chosen from fontconfig's list, which it waits for.
    struct FaceChosen {
        FaceChosen(FontconfigWarmUp &fonts, const Connected &connected);
    };
    // Names, style, face and Qt's own Japanese strings, once the face is chosen.
    struct SetUp {
        SetUp(QApplication &app, const FaceChosen &face);
    };

    // Before any thread: what the sound library reads from the environment.
    struct SoundEnvironment {
        SoundEnvironment();
    };

    SoundEnvironment m_sound;
    // Before the application: a scale factor that Qt would not draw at, for the window's zoom.
    SmallScaleFactor m_smallScale;
    FontconfigWarmUp m_fonts;
    DisplayWatch m_watch;
    QApplication m_app;
    Connected m_connected;
    FaceChosen m_face;
    // Qt's list of the installed faces: the first font that the window measures waits for it.
    std::jthread m_fontList;
    // The first caption that the window sets starts the accessibility bridge, which asks the bus
    // for the screen reader's.
    std::jthread m_bus;
    SetUp m_setUp;
};
