// The program's command line, the window's options and the worksheet's: read once, before the
// application exists.
#pragma once

#include "say.h"
#include "worksheetcommand.h"

#include <optional>

struct CommandLine {
    bool fullScreen = false;
    // What --worksheet asks for; none when the command line opens the window.
    std::optional<WorksheetRequest> worksheet;
};

// Reads the command line before the window's application exists, so that help, the version, a
// mistyped option and the worksheet are answered without a display. Qt's own options
// (-platform, -style, ...) are left to Qt. Returns the exit status when the program must end
// here: 0 after help or the version, 1 after an unknown option, a stray argument, an argument
// of the worksheet's that is not UTF-8, or no graphical session to open a window in. Texts are in
// Japanese where the desktop speaks Japanese.
std::optional<int> readCommandLine(int argc, char *argv[], CommandLine &line);
