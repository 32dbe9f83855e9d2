// The program speaks Japanese whatever the desktop's language, Qt's own menus included.
#pragma once

class QCoreApplication;

// Sets Japanese as the default locale and installs Qt's own Japanese strings (the edit menu of a
// combo box, for one). Returns whether those were found.
bool speakJapanese(QCoreApplication &app);
