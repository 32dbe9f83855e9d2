// The benchmark's child for printing as a class meets it: the real window, its drill and its
// worksheet dialog, with the print server's answers and silences made by the driver
// (bench/printing.sh), which also presses the keys and clicks through the display.
#pragma once

class Form1;

// The modes, after "--child printing":
//   drill QUESTIONS  a drill at pace 1.0 with answers; the board's question number watched on the
//                    display from a thread of its own, each change a "changed" line
//   idle             the window alone, to be quit with the worksheet dialog open
//   submit JOBS      the worksheet dialog's 印刷… pressed and Qt's print dialog accepted JOBS
//                    times, each job's answer said in the dialog
// Every mode reports the worksheet dialog as it goes ("dialog", "print_enabled", "said"), in
// "name monotonic-ns ..." lines on stdout.
int childPrinting(Form1 &window, int argc, char *argv[]);
