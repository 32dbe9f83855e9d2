// Plays a short real drill with the cue sound, for the sound test: the window wired to the cue
// player as the program wires it, one marker cue, then スタート with 2 questions at pace 0.3.
// With --mute 音なし is ticked first. Exits 2 when the player never opened its stream, 3 when
// the fallback sounded a cue.
#include "sound/cueplayer.h"
#include "window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool mute = app.arguments().contains(u"--mute"_s);

    int fallbacks = 0;
    CuePlayer player([&fallbacks] { ++fallbacks; });
    Form1 window([&player] { player.play(); });
    window.show();

    if (!QTest::qWaitFor([&player] { return player.state() != CuePlayer::State::Opening; }) ||
        player.state() != CuePlayer::State::Playing) {
        std::fprintf(stderr, "cuedrill: no stream to the sound server\n");
        return 2;
    }
    // The first cue is the marker by which the test lines up the recording with the log.
    QTest::qWait(300);
    player.play();
    QTest::qWait(400);

    window.findChild<QComboBox *>(u"Combo1"_s)->setEditText(u"0.3"_s);
    window.findChild<QComboBox *>(u"Combo2"_s)->setEditText(u"2"_s);
    window.findChild<QCheckBox *>(u"Check2"_s)->setChecked(mute);
    bool busy = false;
    QObject::connect(&window, &Form1::busyChanged, [&busy](bool b) { busy = b; });
    QTest::mouseClick(window.findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    if (!busy || !QTest::qWaitFor([&busy] { return !busy; }, 20'000)) {
        std::fprintf(stderr, "cuedrill: the drill did not run to its end\n");
        return 4;
    }
    // The last cue sounds out before the player closes its stream.
    QTest::qWait(300);
    return fallbacks > 0 ? 3 : 0;
}
