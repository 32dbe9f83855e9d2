// Everything the program does to the application before it shows its window.
#pragma once

class QApplication;

// Names, style, face and Qt's own Japanese strings. The program, its window tests, the
// accessibility test and the benchmark all call this, so that each sees what a user sees.
void setUpApplication(QApplication &app);
