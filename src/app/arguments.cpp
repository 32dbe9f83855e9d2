// The command line's arguments: Qt's options apart from the program's, and each mistake named.
#include "arguments.h"

#include "say.h"

#include <QCommandLineParser>
#include <QSet>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace {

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

// Whether an argument is an option rather than a value, "-" (standard output) or the "--" that
// ends the options.
bool isOption(const QString &arg)
{
    return arg.startsWith(u'-') && arg != u"-" && arg != u"--";
}

// An option's name as the parsers read it, a word after one dash being a long option as after
// two: "--count=5", "-count" and "--count" are all "count".
QString nameOf(const QString &arg)
{
    return arg.mid(arg.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
}

const QCommandLineOption *find(const QList<QCommandLineOption> &options, const QString &name)
{
    for (const QCommandLineOption &option : options)
        if (option.names().contains(name))
            return &option;
    return nullptr;
}

bool takesValue(const QCommandLineOption &option)
{
    return !option.valueName().isEmpty();
}

} // namespace

Arguments readArguments(int argc, char *argv[], const QList<QCommandLineOption> &ownOptions)
{
    Arguments read;
    read.own << (argc > 0 ? QString::fromLocal8Bit(argv[0]) : u"luminado"_s);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        optionsEnded |= arg == u"--";
        if (optionsEnded || !isOption(arg)) {
            read.own << arg;
            continue;
        }
        if (const QCommandLineOption *option = find(ownOptions, nameOf(arg))) {
            read.own << arg;
            // Its value is the next argument, whatever it looks like, unless it came after "=".
            if (takesValue(*option) && !arg.contains(u'=') && i + 1 < argc)
                read.own << QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (const int taken = qtArguments(arg)) {
            // A platform or a display named on the line is as good as one in the environment.
            const QString name = nameOf(arg);
            read.platformNamed |= name == u"platform" || name == u"display";
            i += taken - 1;
            continue;
        }
        read.own << arg;
    }
    return read;
}

QString parseFault(const QCommandLineParser &parser, const QList<QCommandLineOption> &ownOptions,
                   const QStringList &arguments)
{
    // The arguments read again as the parser reads them, each name kept as it was typed: the
    // parser's own texts are in English and give a name without its dashes.
    QStringList unknown;
    QString fault;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"--")
            break;
        if (!isOption(arg))
            continue;
        const QString typed = arg.section(u'=', 0, 0);
        const QCommandLineOption *option = find(ownOptions, nameOf(arg));
        if (!option) {
            if (!unknown.contains(typed))
                unknown << typed;
            continue;
        }
        const bool valueJoined = arg.contains(u'=');
        if (takesValue(*option) && !valueJoined) {
            // The parser takes the next argument as the value whatever it is: only the last
            // argument can lack one.
            if (i + 1 == arguments.size()) {
                fault = say(u"値がありません: "_s, u"missing value after "_s) % typed;
                break;
            }
            ++i;
        } else if (!takesValue(*option) && valueJoined && fault.isEmpty()) {
            fault = say(u"値を取らないオプションです: "_s, u"option takes no value: "_s) % typed;
        }
    }
    if (!unknown.isEmpty())
        return say(u"知らないオプションです: "_s, u"unknown option: "_s) % unknown.join(u", "_s);
    return fault.isEmpty() ? parser.errorText() : fault;
}
