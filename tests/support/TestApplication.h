#pragma once
// Widgets need an application object: one for the whole test program, with arguments that
// outlive it (QApplication keeps a reference to argc).
#include <QApplication>

namespace orva::test {

inline void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "orva-test";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

} // namespace orva::test
