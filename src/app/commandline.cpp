// The command line.
#include "commandline.h"

#include "arguments.h"
#include "worksheetcommand.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QStringBuilder>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool japanese()
{
    return QLocale::system().language() == QLocale::Japanese;
}

QString say(const QString &ja, const QString &en)
{
    return InUsersLanguage(ja, en);
}

void print(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Whether Qt can open a window: a platform named on the command line or in the environment,
// or a display of either kind.
bool graphical(bool platformNamed)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformNamed ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

QString InUsersLanguage(const QString &ja, const QString &en)
{
    return japanese() ? ja : en;
}

void PrintLine(std::FILE *to, const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), to);
    std::fflush(to);
}

std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line)
{
    QCommandLineParser parser;
    // "-fullscreen" is "--fullscreen", as Qt's own options are; an unknown word after one dash
    // is one unknown option, not a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        say(u"比例と反比例のドリル。問題を順に出し、教室のみんなが声に出して答えます。"_s,
            u"A timed drill on direct and inverse proportion for the classroom."_s));
    const QCommandLineOption help({u"h"_s, u"help"_s}, say(u"この説明を表示して終わります。"_s,
                                                           u"Show this help and exit."_s));
    const QCommandLineOption version({u"v"_s, u"version"_s}, say(u"版を表示して終わります。"_s,
                                                                 u"Show the version and exit."_s));
    const QCommandLineOption fullScreen(
        u"fullscreen"_s,
        say(u"全画面で開きます（プロジェクター用）。F11 で切り替え、Esc で戻ります。"_s,
            u"Open in full screen, zoomed to fit (for a projector); F11 "
            u"toggles it, Esc leaves it."_s));
    const QList<QCommandLineOption> options{help, version, fullScreen};
    parser.addOptions(options);
    // Qt's own options, with their values, are Qt's to read once the window's application is
    // made.
    const Arguments arguments = ReadArguments(argc, argv, options);
    const auto usage = [] {
        return say(u"使い方: luminado [--fullscreen] [-h] [-v]\n"_s,
                   u"Usage: luminado [--fullscreen] [-h] [-v]\n"_s);
    };
    if (!parser.parse(arguments.own)) {
        print(stderr,
              u"luminado: "_s % ParseFault(parser, options, arguments.own) % u"\n"_s % usage());
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, u"luminado: "_s %
                          say(u"余分な引数があります: "_s, u"unexpected argument: "_s) %
                          parser.positionalArguments().join(u' ') % u"\n"_s % usage());
        return 1;
    }
    if (parser.isSet(help)) {
        // Qt writes its own words in English, and knows no name before the application exists.
        QString text = parser.helpText();
        text.replace(u"<executable_name>"_s, u"luminado"_s);
        if (japanese())
            text.replace(u"Usage:"_s, u"使い方:"_s)
                .replace(u"[options]"_s, u"[オプション]"_s)
                .replace(u"Options:"_s, u"オプション:"_s);
        print(stdout, text + WorksheetHelp());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, u"luminado 1.00\n"_s);
        return 0;
    }
    if (!graphical(arguments.platformNamed)) {
        print(
            stderr,
            say(u"luminado: ウィンドウを開くには、グラフィカルなセッション（X11 か Wayland）が必要です。\n"_s,
                u"luminado: needs a graphical session (X11 or Wayland) to open its "
                u"window.\n"_s));
        return 1;
    }
    line.fullScreen = parser.isSet(fullScreen);
    return std::nullopt;
}
