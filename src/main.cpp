// Start-up: the application, its translations and face, and the window.
#include "sound/cueplayer.h"
#include "window/form1.h"
#include "window/japanese.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// For the start-up benchmark only: with LUMINADO_FIRST_PAINT_LOG set, the CLOCK_MONOTONIC time
// in nanoseconds once the window's first frame has been painted and flushed is written there.
class FirstPaintLog : public QObject {
public:
    explicit FirstPaintLog(const char *path) : m_path(path) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The frame is flushed when this paint pass ends; the next turn of the loop is after.
            QTimer::singleShot(0, this, [this] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                if (FILE *f = std::fopen(m_path, "w")) {
                    std::fprintf(f, "%lld\n", (long long)t.tv_sec * 1'000'000'000LL + t.tv_nsec);
                    std::fclose(f);
                }
            });
        }
        return false;
    }

private:
    const char *m_path;
};

} // namespace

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
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/icons/%1x%1/apps/luminado.png"_s.arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));

    SpeakJapanese(app);

    QFont face;
    face.setFamilies({u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"IPAPGothic"_s, u"IPAGothic"_s});
    face.setPixelSize(16);
    QApplication::setFont(face);

    CuePlayer player([] { QApplication::beep(); });
    Form1 window([&player] { player.play(); });
    FirstPaintLog firstPaint(std::getenv("LUMINADO_FIRST_PAINT_LOG"));
    if (std::getenv("LUMINADO_FIRST_PAINT_LOG"))
        window.installEventFilter(&firstPaint);
    window.show();
    return QApplication::exec();
}
