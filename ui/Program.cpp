// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include "platform/EndOfSession.h"
#include "results/SaveSheet.h"
#include "ui/AnswerSheetWindow.h"
#include "ui/ErrorDisplay.h"
#include "ui/InstructionsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <utility>

namespace woordreeks {
namespace {

// The quit request goes into the event queue, so the handler that asked for
// the end runs to its end first.
void RequestEndOfEventLoop() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace

Program::Program(SheetFiles files)
    : files_(std::move(files)), instructions_(std::make_unique<InstructionsWindow>()) {
    connect(instructions_.get(), &InstructionsWindow::OkClicked, this,
            Guarded([this] { ShowAnswerSheet(); }));
    connect(instructions_.get(), &InstructionsWindow::Closing, this, &Program::EndRequested);
    // The participant reads the instructions for seconds; the sheet is built
    // in that time rather than before they can be read.
    instructions_->installEventFilter(this);
    instructions_->showMaximized();
}

Program::~Program() {
    DestroyWindows();
}

void Program::Run() {
    const QMetaObject::Connection end =
        connect(this, &Program::EndRequested, this, [] { RequestEndOfEventLoop(); });
    OnEndOfSession(this, Guarded([this] { Q_EMIT EndRequested(); }));
    QApplication::exec();
    // A request that comes after the loop has ended must not end a later one.
    disconnect(end);
    DestroyWindows();
}

void Program::ShowAnswerSheet() {
    instructions_->hide();
    BuildAnswerSheet();
    answerSheet_->showMaximized();
    answerSheet_->raise();
    answerSheet_->activateWindow();
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    if (watched == instructions_.get() && event->type() == QEvent::Paint) {
        instructions_->removeEventFilter(this);
        // Queued, so that it runs once this paint has reached the screen.
        QMetaObject::invokeMethod(this, &Program::BuildAnswerSheet, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void Program::BuildAnswerSheet() {
    if (answerSheet_ != nullptr || instructions_ == nullptr) {
        return;
    }
    answerSheet_ = std::make_unique<AnswerSheetWindow>();
    AnswerSheetWindow* sheet = answerSheet_.get();
    connect(sheet, &AnswerSheetWindow::SaveRequested, this, Guarded([this] { SaveAndEnd(); }));
    connect(sheet, &AnswerSheetWindow::Closing, this, &Program::EndRequested);
}

void Program::SaveAndEnd() {
    SaveSheet(answerSheet_->BoxTexts(), saveRun_, files_);
    Q_EMIT EndRequested();
    // Gone at once, not only when the event loop has ended.
    answerSheet_->hide();
}

void Program::DestroyWindows() {
    answerSheet_.reset();
    instructions_.reset();
}

}  // namespace woordreeks
