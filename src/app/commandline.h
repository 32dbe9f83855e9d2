// The program's command line: help, version, full screen, and what it needs to open a window.
#pragma once

#include <QString>

#include <cstdio>
#include <optional>

struct CommandLine {
    bool fullScreen = false;
};

// Reads the command line before the window's application exists, so that help, the version
// and a mistyped option are answered without a display. Qt's own options (-platform, -style,
// ...) are left to Qt. Returns the exit status when the program must end here: 0 after help or
// the version, 1 after an unknown option, a stray argument, or no graphical session to open a
// window in. Texts are in Japanese where the desktop speaks Japanese.
std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line);

// ja where the desktop speaks Japanese, en elsewhere.
QString InUsersLanguage(const QString &ja, const QString &en);

// Writes a line, in the locale's encoding, at once.
void PrintLine(std::FILE *to, const QString &text);
