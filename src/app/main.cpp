// The program: its command line, then the worksheet or the window's one start-up.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/worksheetcommand.h"
#include "platform/sessionplaces.h"

int main(int argc, char *argv[])
{
    // Before anything reads the environment: the places the libraries keep their sockets in.
    const SessionPlaces places;
    CommandLine line;
    if (const auto status = readCommandLine(argc, argv, line))
        return *status;
    if (line.worksheet)
        return runWorksheetCommand(*line.worksheet, argv);
    Startup startup(argc, argv);
    return startup.run(line.fullScreen);
}
