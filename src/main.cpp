// Start-up: the application, its translations and face, and the window.
#include "window/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"luminado"_s);
    QApplication::setApplicationDisplayName(u"比例と反比例"_s);
    QApplication::setApplicationVersion(u"1.00"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));

    // The program speaks Japanese whatever the desktop's language; so do Qt's own menus.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QFont face;
    face.setFamilies({u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"IPAPGothic"_s, u"IPAGothic"_s});
    face.setPixelSize(16);
    QApplication::setFont(face);

    Form1 window;
    window.show();
    return QApplication::exec();
}
