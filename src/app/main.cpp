// The program: its command line, then its one start-up.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/worksheetcommand.h"
#include "platform/sessionplaces.h"

int main(int argc, char *argv[])
{
    // Before anything reads the environment: the places the libraries keep their sockets in.
    const SessionPlaces places;
    if (const auto status = RunWorksheetCommand(argc, argv))
        return *status;
    CommandLine line;
    if (const auto status = ReadCommandLine(argc, argv, line))
        return *status;
    Startup startup(argc, argv);
    return startup.run(line.fullScreen);
}
