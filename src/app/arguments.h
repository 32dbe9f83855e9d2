// The command line's arguments as the parser reads them, with the window's options or the
// worksheet's: Qt's own options taken out, and why the parser refused the rest.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

class QCommandLineParser;

struct Arguments {
    // The program's name, then the arguments that are not Qt's, as they were typed.
    QStringList own;
    // Whether -platform or -display was given.
    bool platformNamed = false;
};

// The arguments in the locale's encoding, without Qt's own options (-platform, -style, ...),
// which Qt takes with one dash or two and with a value after a space or an "=". A value of one
// of the program's own options is never taken for one of Qt's: "--count -reverse" is a count.
Arguments readArguments(int argc, char *argv[], const QList<QCommandLineOption> &ownOptions);

// Why the parser refused the arguments, in the user's language and in the program's own words:
// the unknown options as they were typed, an option whose value is missing, or one given a
// value that takes none. The parser was given ownOptions and, in ParseAsLongOptions mode,
// arguments.
QString parseFault(const QCommandLineParser &parser, const QList<QCommandLineOption> &ownOptions,
                   const QStringList &arguments);
