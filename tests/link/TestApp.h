#pragma once
// One application object for the whole test program: the port dialog needs widgets, and
// QSerialPort needs an event dispatcher on the thread.
#include <QApplication>

namespace orva::test {

inline QApplication &testApp()
{
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

} // namespace orva::test
