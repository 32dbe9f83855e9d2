// The benchmark run as its own child: the real window under the benchmark's display, driven
// in-process, printing what it measured as "name value" lines on stdout.
#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The child's command line, after the program's name:
//   --child drill [--answers] [--full-screen] [SECONDS]   a drill at pace 0.2
//   --child growth [QUESTIONS]                            memory growth over a drill at pace 0
//   --child printing MODE [AMOUNT]                        printing beside a drill (printing.h)
constexpr double DrillSeconds = 20;
constexpr int WarmUpQuestions = 2000; // the growth's unmeasured drill before the measured one
constexpr int GrowthQuestions = 10000;

// Runs the child that argv names; returns its exit status.
int child(int argc, char *argv[]);

// The control of that name under parent: a child without it measures nothing, and ends with 2.
template <typename T> T *control(QObject &parent, const QString &name)
{
    T *w = parent.findChild<T *>(name);
    if (!w) {
        std::fprintf(stderr, "no control %s\n", qPrintable(name));
        std::exit(2);
    }
    return w;
}
