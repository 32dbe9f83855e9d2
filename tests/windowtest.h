// The main of a window test: the application set up exactly as the program sets it up.
#pragma once

#include "window/application.h"

#include <QApplication>
#include <QTest>

#define LUMINADO_WINDOW_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        SetUpApplication(app);                                                                     \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
