// The program: its command line, then its one start-up.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/worksheetcommand.h"

int main(int argc, char *argv[])
{
    if (const auto status = RunWorksheetCommand(argc, argv))
        return *status;
    CommandLine line;
    if (const auto status = ReadCommandLine(argc, argv, line))
        return *status;
    Startup startup(argc, argv);
    return startup.run(line.fullScreen);
}
