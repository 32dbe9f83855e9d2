// The print dialog's module, loaded once from where the program's installation puts it.
#pragma once

#include <QString>

class PrintDialogModule;

// The module, loaded the first time it is asked for and kept; none, with why in Japanese, when
// it cannot be loaded. It is looked for only at the one place fixed by the program's own
// location, never where the environment or the working folder would point.
PrintDialogModule *printDialogModule(QString *why);
// Where it is looked for.
QString printDialogModulePath();
