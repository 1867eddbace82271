// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SheetFiles.h"
#include "results/SaveRun.h"

#include <QObject>

#include <memory>

class QEvent;

namespace woordreeks {

class AnswerSheetWindow;
class InstructionsWindow;

// One run of the program, from the first window to the end of the event
// loop: it creates both windows and connects them. "OK" on the instructions
// hides them and shows the answer sheet; "OPSLAAN" on the sheet saves its
// texts into the three files the program holds and, once the save returns,
// hides the sheet and ends the program; a close of either window, or the end
// of the session, ends it without a save. Needs the application object
// (Application).
class Program : public QObject {
    Q_OBJECT

  public:
    // Creates the instructions window, the main window, and shows it
    // maximised. The answer sheet is built, hidden, as soon as the
    // instructions have been painted, or at "OK" if that comes first.
    // Opens no file; files names the three files of every save.
    explicit Program(SheetFiles files = {});
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the event loop until the program ends, then destroys both
    // windows.
    void Run();

    // The windows; null once Run has ended, and the sheet until it is built.
    InstructionsWindow* Instructions() const { return instructions_.get(); }
    AnswerSheetWindow* AnswerSheet() const { return answerSheet_.get(); }

    // What "OK" does: hides the instructions, then shows the answer sheet,
    // maximised, in front and active, building it first if need be.
    void ShowAnswerSheet();

  Q_SIGNALS:
    // The program is done: a save succeeded, a window is closing or the
    // session ended. While Run runs, the event loop ends as soon as the
    // handler that emitted this returns.
    void EndRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildAnswerSheet();
    // What "OPSLAAN" does. A failed save throws on to the error display and
    // leaves the sheet as it is, so that the participant can press again.
    void SaveAndEnd();
    void DestroyWindows();

    SheetFiles files_;
    // What this run's saves appended, so that a press after a failure
    // completes the save instead of repeating it.
    SaveRun saveRun_;
    std::unique_ptr<InstructionsWindow> instructions_;
    std::unique_ptr<AnswerSheetWindow> answerSheet_;
};

}  // namespace woordreeks
