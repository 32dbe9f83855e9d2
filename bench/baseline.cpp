// The start-up baseline: the smallest Qt Widgets window, one label, built like the program.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// The same first-paint log as the program's: CLOCK_MONOTONIC nanoseconds once the first frame
// has been painted and flushed, written to LUMINADO_FIRST_PAINT_LOG.
class FirstPaintLog : public QObject {
public:
    explicit FirstPaintLog(const char *path) : m_path(path) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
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
    QApplication app(argc, argv);
    QLabel label(u"ルミナド"_s);
    FirstPaintLog firstPaint(std::getenv("LUMINADO_FIRST_PAINT_LOG"));
    if (std::getenv("LUMINADO_FIRST_PAINT_LOG"))
        label.installEventFilter(&firstPaint);
    label.show();
    return QApplication::exec();
}
