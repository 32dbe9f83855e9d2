// The command line.
#include "commandline.h"

#include "worksheetcommand.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QSet>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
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

// Qt's own options that take a value; those without one are listed apart.
const QSet<QString> QtOptionsWithValue{
    u"-platform"_s,
    u"-platformpluginpath"_s,
    u"-platformtheme"_s,
    u"-plugin"_s,
    u"-qwindowgeometry"_s,
    u"-qwindowicon"_s,
    u"-qwindowtitle"_s,
    u"-session"_s,
    u"-display"_s,
    u"-geometry"_s,
    u"-style"_s,
    u"-stylesheet"_s,
    u"-name"_s,
    u"-title"_s,
    u"-visual"_s,
    u"-fn"_s,
    u"-font"_s,
    u"-bg"_s,
    u"-background"_s,
    u"-fg"_s,
    u"-foreground"_s,
    u"-btn"_s,
    u"-button"_s,
    u"-im"_s,
    u"-inputstyle"_s,
};
const QSet<QString> QtOptionsAlone{u"-reverse"_s, u"-widgetcount"_s, u"-sync"_s,
                                   u"-nograb"_s,  u"-dograb"_s,      u"-cmap"_s};

void print(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Qt takes its own options with one dash or two, and a value after "=" as well as after a
// space: "-style Fusion", "--style Fusion", "-style=Fusion". How many arguments one of them takes,
// 0 when it is not Qt's.
int qtArguments(const QString &arg)
{
    if (!arg.startsWith(u'-') || arg == u"-" || arg == u"--")
        return 0;
    QString name = arg.startsWith(u"--") ? arg.mid(1) : arg;
    if (name.startsWith(u"-qmljsdebugger="))
        return 1;
    const qsizetype equals = name.indexOf(u'=');
    const bool valueJoined = equals >= 0;
    if (valueJoined)
        name.truncate(equals);
    if (QtOptionsWithValue.contains(name))
        return valueJoined ? 1 : 2;
    return !valueJoined && QtOptionsAlone.contains(name) ? 1 : 0;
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
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Qt's own options, with their values, are Qt's to read once the window's application is
    // made.
    QStringList ours{args.value(0, u"luminado"_s)};
    bool platformNamed = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (const int taken = qtArguments(arg)) {
            // A platform or a display named on the line is as good as one in the environment.
            const QString name = arg.mid(arg.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
            platformNamed |= name == u"platform" || name == u"display";
            i += taken - 1;
            continue;
        }
        ours << arg;
    }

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
    parser.addOptions({help, version, fullScreen});
    const auto usage = [] {
        return say(u"使い方: luminado [--fullscreen] [-h] [-v]\n"_s,
                   u"Usage: luminado [--fullscreen] [-h] [-v]\n"_s);
    };
    if (!parser.parse(ours)) {
        // Each unknown option named as it was typed: the parser gives its name without dashes.
        QStringList unknown;
        for (const QString &name : parser.unknownOptionNames()) {
            const QString longForm = u"--"_s % name;
            const bool typedLong = std::any_of(ours.cbegin(), ours.cend(), [&](const QString &a) {
                return a == longForm || a.startsWith(longForm % u'=');
            });
            unknown << (typedLong ? longForm : u"-"_s % name);
        }
        const QString why =
            unknown.isEmpty()
                ? parser.errorText()
                : say(u"知らないオプションです: "_s, u"unknown option: "_s) % unknown.join(u", "_s);
        print(stderr, u"luminado: "_s % why % u"\n"_s % usage());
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
    if (!graphical(platformNamed)) {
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
