// Qt's translations come from the system (qtbase_ja.qm of the Qt translations package).
#include "japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Makes Japanese the default locale, which stays so even when false is returned, then gives app a
// translator that lives as long as app does.
bool speakJapanese(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Freed now rather than with app, since it was never installed.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
