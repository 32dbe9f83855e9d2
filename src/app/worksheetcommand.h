// The worksheet from the command line: luminado --worksheet KIND ... -o FILE.pdf, with no display.
#pragma once

#include <QString>

#include <optional>

// A worksheet as the command line asks for it, each value as it was typed.
struct WorksheetRequest {
    QString kind; // a kind's name, or "list"
    std::optional<QString> count;
    std::optional<QString> paper;
    std::optional<QString> seed;
    std::optional<QString> answers; // --answers
    bool noAnswers = false;         // --no-answers, the older way to say --answers none
    QString output;                 // a path, or "-" for standard output; empty when none was named
};

// Makes the worksheet that the command line asked for, before anything else of the program
// starts: no window, no display, no sound. Returns the exit status, 0 when the file is written
// and 1 with a message on standard error when it is not (a file already there is left as it
// was). argv is the program's own, for the application that draws the sheet.
int runWorksheetCommand(const WorksheetRequest &request, char *argv[]);
