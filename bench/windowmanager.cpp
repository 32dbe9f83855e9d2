// openbox, waited for on the root window.
#include "windowmanager.h"

#include "screen.h"

bool WindowManager::start(const Environment &env, int devNull, Screen &screen)
{
    process.hold(spawn({"openbox"}, env, devNull, devNull));
    return process.pid() > 0 && screen.managed(10000);
}
