// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Application.h"

#include <QTest>

// Runs a QtTest object under the program's own application object, so that
// the title, the event net and the quit rules are those of the real program.
#define WOORDREEKS_GUI_TEST_MAIN(TestObject)     \
    int main(int argc, char** argv) {            \
        woordreeks::Application app(argc, argv); \
        TestObject test;                         \
        return QTest::qExec(&test, argc, argv);  \
    }
