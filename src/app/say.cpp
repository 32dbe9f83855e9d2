// The user's language is the locale's: LC_ALL, LC_MESSAGES or LANG, as Qt reads them.
#include "say.h"

#include <QLocale>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

QString say(const QString &ja, const QString &en)
{
    return QLocale::system().language() == QLocale::Japanese ? ja : en;
}

void printText(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

void printLine(std::FILE *to, const QString &text)
{
    printText(to, text + u'\n');
}

int refuse(const QString &why)
{
    printLine(stderr, u"luminado: "_s % why);
    return 1;
}
