// The start-up baseline: the smallest Qt Widgets window, one label, built like the program.
#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(u"ルミナド"_s);
    label.show();
    return QApplication::exec();
}
