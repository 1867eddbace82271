// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class QEvent;

namespace woordreeks {

class AnswerSheetWindow;
class InstructionsWindow;

// One run of the program, from the first window to the end of the event
// loop: it creates both windows and connects them. "OK" on the instructions
// hides them and shows the answer sheet; a successful save closes the sheet;
// any close of the sheet closes the main window, the instructions; a close
// of the main window, or the end of the session, ends the event loop. Needs
// the application object (Application).
class Program : public QObject {
    Q_OBJECT

  public:
    // Creates the instructions window, the main window, and shows it
    // maximised. The answer sheet is built, hidden, as soon as the
    // instructions have been painted, or at "OK" if that comes first.
    // Opens no file.
    Program();
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the event loop until the main window is closed or the session
    // ends, then destroys both windows.
    void Run();

    // The windows; null once Run has ended, and the sheet until it is built.
    InstructionsWindow* Instructions() const { return instructions_.get(); }
    AnswerSheetWindow* AnswerSheet() const { return answerSheet_.get(); }

    // What "OK" does: hides the instructions, then shows the answer sheet,
    // maximised, in front and active, building it first if need be.
    void ShowAnswerSheet();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildAnswerSheet();
    // Closes the main window, which ends the program; with none left, ends
    // the event loop directly.
    void CloseMainWindow();
    void DestroyWindows();

    std::unique_ptr<InstructionsWindow> instructions_;
    std::unique_ptr<AnswerSheetWindow> answerSheet_;
};

}  // namespace woordreeks
