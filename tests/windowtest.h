// The main of a window test: the program's own start-up, and its windows built as it builds them.
#pragma once

#include "app/startup.h"
#include "window/form1.h"

#include <QTest>

#include <functional>
#include <memory>

// A window built as the program builds it; beep counts or sounds the cue.
inline std::unique_ptr<Form1> ProgramWindow(std::function<void()> beep = [] {})
{
    return Startup::instance().window(std::move(beep));
}

// The board's changes shown on its labels, as the event loop's next turn shows them.
inline void showBoard()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

#define LUMINADO_WINDOW_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Startup startup(argc, argv);                                                               \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
