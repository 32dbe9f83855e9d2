// The worksheet from the command line: luminado --worksheet KIND ... -o FILE.pdf, with no display.
#pragma once

#include <QString>

#include <optional>

// Makes the worksheet that the command line asks for when it holds --worksheet, before anything
// else of the program starts: no window, no display, no sound. Returns the exit status, 0 when
// the file is written and 1 with a message on standard error when it is not (a file already
// there is left as it was), or none without --worksheet.
std::optional<int> RunWorksheetCommand(int argc, char *argv[]);

// The lines that --help adds for the worksheet, in the desktop's language.
QString WorksheetHelp();
