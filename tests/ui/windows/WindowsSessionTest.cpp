// SPDX-License-Identifier: GPL-3.0-or-later
// The program's frame as Windows sees it: title bars without a window menu or
// buttons, and the end of the session by the end-session messages.

#include "platform/windows/Win32.h"
#include "support/GuiTestMain.h"
#include "support/ProgramRun.h"
#include "support/WorkFolder.h"
#include "ui/AnswerSheetWindow.h"
#include "ui/InstructionsWindow.h"
#include "ui/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace woordreeks::testing {

class WindowsSessionTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir workDir_;
    std::unique_ptr<Program> program_;

    // Runs the whole program, with action taken once the event loop runs;
    // false when the program did not end by itself.
    bool RunWith(const std::function<void()>& action) {
        return RunProgramWith(program_, WorkFiles(workDir_.path()), action);
    }

    static HWND Handle(QWidget* window) { return reinterpret_cast<HWND>(window->winId()); }

    // The title bar has a caption and nothing else a participant could use.
    static bool BareTitleBar(QWidget* window, QString& why) {
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(window), GWL_STYLE));
        why = QStringLiteral("style 0x%1").arg(style, 8, 16, QLatin1Char('0'));
        return (style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) == 0 &&
               (style & WS_MINIMIZEBOX) == 0 && (style & WS_MAXIMIZEBOX) == 0;
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(workDir_.isValid());
        QVERIFY(SeedWorkFiles(workDir_.path()));
    }

    void cleanup() { program_.reset(); }

    void bothTitleBarsHaveNoMenuAndNoButtons() {
        bool instructionsBare = false;
        bool sheetBare = false;
        QString instructionsWhy;
        QString sheetWhy;
        QVERIFY(RunWith([&] {
            instructionsBare = BareTitleBar(program_->Instructions(), instructionsWhy);
            program_->ShowAnswerSheet();
            sheetBare = BareTitleBar(program_->AnswerSheet(), sheetWhy);
            program_->Instructions()->close();
        }));
        QVERIFY2(instructionsBare, qPrintable(instructionsWhy));
        QVERIFY2(sheetBare, qPrintable(sheetWhy));
    }

    void theEndOfTheSessionEndsTheProgramAndSavesNothing_data() {
        QTest::addColumn<bool>("onAnswerSheet");
        QTest::newRow("while the instructions show") << false;
        QTest::newRow("while the answer sheet shows") << true;
    }

    void theEndOfTheSessionEndsTheProgramAndSavesNothing() {
        QFETCH(bool, onAnswerSheet);
        const auto before = DirContents(workDir_.path());
        LRESULT answer = FALSE;
        QVERIFY(RunWith([&] {
            QWidget* window = program_->Instructions();
            if (onAnswerSheet) {
                program_->ShowAnswerSheet();
                window = program_->AnswerSheet();
            }
            // The desktop asks every top-level window first, then tells it.
            answer = ::SendMessageW(Handle(window), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            ::SendMessageW(Handle(window), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        }));
        QCOMPARE(answer, LRESULT(TRUE));
        QCOMPARE(DirContents(workDir_.path()), before);
    }

    void aCancelledEndOfSessionLeavesTheProgramRunning() {
        bool stillShown = false;
        QVERIFY(RunWith([&] {
            HWND window = Handle(program_->Instructions());
            ::SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            // Another program objected: the session goes on.
            ::SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
            QCoreApplication::processEvents();
            stillShown =
                program_->Instructions() != nullptr && program_->Instructions()->isVisible();
            program_->Instructions()->close();
        }));
        QVERIFY(stillShown);
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::WindowsSessionTest)

#include "WindowsSessionTest.moc"
