// Plays a short real drill with the cue sound, for the sound test: the window built by the
// program's start-up with its cue going to a player, one marker cue, then スタート with 2 questions
// at pace 0.3. The program makes its player once the window's first frame is on the screen; this
// one is made first and waited for, so that no cue of the drill is lost to the stream's opening.
// With --mute 音なし is ticked first. With --log PATH it writes one line to PATH for each cue
// asked for, the CLOCK_MONOTONIC time of the request in whole microseconds. Exits 2 when the player
// never opened its stream, 3 when the fallback sounded a cue.
#include "app/startup.h"
#include "sound/cueplayer.h"
#include "window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

int main(int argc, char *argv[])
{
    Startup startup(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool mute = args.contains(u"--mute"_s);
    std::unique_ptr<std::FILE, FileCloser> log;
    if (const qsizetype at = args.indexOf(u"--log"_s); at >= 0 && at + 1 < args.size()) {
        log.reset(std::fopen(QFile::encodeName(args[at + 1]).constData(), "w"));
        if (!log) {
            std::fprintf(stderr, "cuedrill: cannot write the log\n");
            return 1;
        }
    }

    int fallbacks = 0;
    CuePlayer player([&fallbacks] { ++fallbacks; });
    // Every cue the program asks for, as the window asks for it, with the time of the request.
    const auto cue = [&player, &log] {
        if (log) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(log.get(), "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000);
            std::fflush(log.get());
        }
        player.play();
    };
    const auto form = startup.window(cue);
    Form1 &window = *form;
    window.show();

    if (!QTest::qWaitFor([&player] { return player.state() != CuePlayer::State::Opening; }) ||
        player.state() != CuePlayer::State::Playing) {
        std::fprintf(stderr, "cuedrill: no stream to the sound server\n");
        return 2;
    }
    // The first cue is the marker by which the test lines up the recording with the log.
    QTest::qWait(300);
    cue();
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
