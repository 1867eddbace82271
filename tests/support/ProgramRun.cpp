// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramRun.h"

#include "ui/Program.h"

#include <QCoreApplication>
#include <QTimer>

namespace woordreeks::testing {

bool RunProgramWith(std::unique_ptr<Program>& program, const SheetFiles& files,
                    const std::function<void()>& action) {
    bool timedOut = false;
    program = std::make_unique<Program>(files);
    QTimer::singleShot(0, QCoreApplication::instance(), action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, QCoreApplication::instance(), [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(20000);
    program->Run();
    return !timedOut;
}

}  // namespace woordreeks::testing
