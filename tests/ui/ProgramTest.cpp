// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IoError.h"
#include "support/GuiTestMain.h"
#include "support/MessageBoxCatcher.h"
#include "support/ProgramRun.h"
#include "support/SessionEnd.h"
#include "support/SheetData.h"
#include "support/WorkFolder.h"
#include "ui/AnswerSheetWindow.h"
#include "ui/ErrorDisplay.h"
#include "ui/InstructionsWindow.h"
#include "ui/Program.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <functional>
#include <memory>

namespace woordreeks::testing {
namespace {

enum class Request {
    DesktopClosesInstructions,
    ProgramClosesInstructions,
    DesktopClosesAnswerSheet,
    ProgramClosesAnswerSheet,
    DesktopClosesHiddenMainWindow,
    SessionEndsOnInstructions,
    SessionEndsOnAnswerSheet,
    SessionEndsWhileErrorBoxShows,
};

// Notes the first paint of the instructions window, and whether an answer
// sheet existed by then.
class PaintWatcher : public QObject {
  public:
    PaintWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool instructionsPainted = false;
    bool sheetAtFirstPaint = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !instructionsPainted &&
            watched->objectName() == QLatin1String("Form1")) {
            instructionsPainted = true;
            for (const QWidget* window : QApplication::topLevelWidgets()) {
                sheetAtFirstPaint |= window->objectName() == QLatin1String("Form2");
            }
        }
        return false;
    }
};

}  // namespace

}  // namespace woordreeks::testing

Q_DECLARE_METATYPE(woordreeks::testing::Request)

namespace woordreeks::testing {

class ProgramTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir workDir_;
    std::unique_ptr<Program> program_;

    InstructionsWindow* Form1() const { return program_->Instructions(); }
    AnswerSheetWindow* Form2() const { return program_->AnswerSheet(); }
    // "OK", as the participant presses it.
    void ToAnswerSheet() const {
        QTest::mouseClick(Form1()->findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
    }

    // Runs the whole program, with action taken once the event loop runs;
    // false when the program did not end by itself. The program's catching
    // of the session's end is set up inside (on POSIX systems after QtTest's
    // own signal handlers).
    bool RunWith(const std::function<void()>& action) {
        return RunProgramWith(program_, WorkFiles(workDir_.path()), action);
    }

  private Q_SLOTS:
    void init() { QVERIFY(workDir_.isValid()); }

    void cleanup() {
        program_.reset();
        QDir(workDir_.path()).removeRecursively();
        QDir().mkpath(workDir_.path());
    }

    void startsWithNoFilesAndTouchesNone() {
        bool instructionsShown = false;
        bool sheetHidden = false;
        QVERIFY(RunWith([&] {
            instructionsShown = Form1()->isVisible() && Form1()->isMaximized();
            sheetHidden =
                QTest::qWaitFor([this] { return Form2() != nullptr; }) && !Form2()->isVisible();
            Form1()->close();
        }));
        QVERIFY(instructionsShown);
        QVERIFY(sheetHidden);
        QVERIFY(DirContents(workDir_.path()).isEmpty());
    }

    void closeRequestsEndTheProgramAndSaveNothing_data() {
        QTest::addColumn<Request>("request");
        // Which of SessionEndings(), for a session's end.
        QTest::addColumn<int>("ending");
        QTest::newRow("desktop closes the instructions")
            << Request::DesktopClosesInstructions << -1;
        QTest::newRow("program closes the instructions")
            << Request::ProgramClosesInstructions << -1;
        QTest::newRow("desktop closes the answer sheet") << Request::DesktopClosesAnswerSheet << -1;
        QTest::newRow("program closes the answer sheet") << Request::ProgramClosesAnswerSheet << -1;
        QTest::newRow("desktop closes the hidden main window")
            << Request::DesktopClosesHiddenMainWindow << -1;
        int i = 0;
        for (const SessionEnding& way : SessionEndings()) {
            const QByteArray name = way.name;
            QTest::newRow(name + " on the instructions") << Request::SessionEndsOnInstructions << i;
            QTest::newRow(name + " on the answer sheet") << Request::SessionEndsOnAnswerSheet << i;
            QTest::newRow(name + " while an error box shows")
                << Request::SessionEndsWhileErrorBoxShows << i;
            ++i;
        }
    }

    void closeRequestsEndTheProgramAndSaveNothing() {
        QFETCH(Request, request);
        QFETCH(int, ending);
        QVERIFY(SeedWorkFiles(workDir_.path()));
        const auto before = DirContents(workDir_.path());
        const auto endSession =
            ending >= 0 ? SessionEndings().at(static_cast<std::size_t>(ending)).endUnder : nullptr;

        // A box in any other row is counted below, and left to the catcher.
        MessageBoxCatcher watcher;
        if (request == Request::SessionEndsWhileErrorBoxShows) {
            watcher.whileShown = [&] { endSession(Form2()); };
        }
        QPointer<InstructionsWindow> form1;
        QPointer<AnswerSheetWindow> form2;
        bool captured = false;
        const bool ended = RunWith([&] {
            // The close comes while the sheet exists, hidden or not.
            const bool built = QTest::qWaitFor([this] { return Form2() != nullptr; });
            form1 = Form1();
            form2 = Form2();
            captured = built && !form1.isNull() && !form2.isNull();
            switch (request) {
                case Request::DesktopClosesInstructions:
                    Form1()->windowHandle()->close();
                    break;
                case Request::ProgramClosesInstructions:
                    Form1()->close();
                    break;
                case Request::DesktopClosesAnswerSheet:
                    ToAnswerSheet();
                    Form2()->windowHandle()->close();
                    break;
                case Request::ProgramClosesAnswerSheet:
                    ToAnswerSheet();
                    Form2()->close();
                    break;
                case Request::DesktopClosesHiddenMainWindow:
                    ToAnswerSheet();
                    Form1()->windowHandle()->close();
                    break;
                case Request::SessionEndsOnInstructions:
                    endSession(Form1());
                    break;
                case Request::SessionEndsOnAnswerSheet:
                    ToAnswerSheet();
                    endSession(Form2());
                    break;
                case Request::SessionEndsWhileErrorBoxShows:
                    ToAnswerSheet();
                    Guarded([] { throw IoError(2); })();
                    break;
            }
        });

        QVERIFY2(ended, "the event loop went on after the close request");
        QVERIFY(captured);
        QVERIFY(form1.isNull());
        QVERIFY(form2.isNull());
        QVERIFY(Form1() == nullptr);
        QVERIFY(Form2() == nullptr);
        QCOMPARE(DirContents(workDir_.path()), before);
        QCOMPARE(watcher.Boxes().size(), request == Request::SessionEndsWhileErrorBoxShows ? 1 : 0);
    }

    void aSuccessfulSaveEndsTheProgram() {
        const QList<QPair<QString, QByteArray>> files{
            {QStringLiteral("corword.txt"), QByteArray::fromStdString(KeyFileBytes())},
            {QStringLiteral("vketres.txt"), QByteArray("P017\r\n")},
            {QStringLiteral("ketres.txt"), QByteArray()},
        };
        for (const auto& [name, bytes] : files) {
            QFile file(QDir(workDir_.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        MessageBoxCatcher catcher;
        bool sheetGone = false;
        QVERIFY2(RunWith([&] {
                     ToAnswerSheet();
                     for (const char* button : {"Button3", "Button2"}) {
                         QTest::mouseClick(Form2()->findChild<QWidget*>(QLatin1String(button)),
                                           Qt::LeftButton);
                     }
                     sheetGone = !Form2()->isVisible();
                 }),
                 "the event loop went on after the save");
        QCOMPARE(catcher.Texts(), QStringList());
        QVERIFY(sheetGone);
        const QMap<QString, QByteArray> after = DirContents(workDir_.path());
        QCOMPARE(after.value(QStringLiteral("ketres.txt")), QByteArray("P017,0,0,0,0,0,0,\r\n"));
        QCOMPARE(after.value(QStringLiteral("vketres.txt")),
                 QByteArray("P017\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
    }

    void sheetIsBuiltHiddenOnceTheInstructionsArePainted() {
        // Sees every paint before the window does, from the very first one.
        PaintWatcher watcher;
        program_ = std::make_unique<Program>();
        QVERIFY(QTest::qWaitFor([this] { return Form2() != nullptr; }));
        QVERIFY(watcher.instructionsPainted);
        QVERIFY2(!watcher.sheetAtFirstPaint, "the sheet was built before the instructions showed");
        QVERIFY(!Form2()->isVisible());
        QVERIFY(Form1()->isVisible());
    }

    void okBeforeTheFirstPaintBuildsTheSheetAtOnce() {
        program_ = std::make_unique<Program>();
        QVERIFY(Form2() == nullptr);
        Form1()->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(Form2() != nullptr);
        QVERIFY(!Form1()->isVisible());
        QVERIFY(Form2()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form2()));
        QCOMPARE(QApplication::focusWidget(),
                 Form2()->findChild<QWidget*>(QStringLiteral("Edit1_1")));
        // A build that a paint queued finds the sheet there.
        const QPointer<AnswerSheetWindow> sheet = Form2();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(Form2(), sheet.data());
        int sheets = 0;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            sheets += window->objectName() == QLatin1String("Form2") ? 1 : 0;
        }
        QCOMPARE(sheets, 1);
    }

    void hidingTheInstructionsDoesNotEndTheProgram() {
        // "OK" hides the main window rather than closing it, so the program
        // goes on with the answer sheet as its only window until a close.
        bool sheetStillShowing = false;
        QVERIFY(RunWith([&] {
            ToAnswerSheet();
            QTimer::singleShot(200, Form2(), [&] {
                sheetStillShowing = Form2()->isVisible() && !Form1()->isVisible();
                Form1()->close();
            });
        }));
        QVERIFY(sheetStillShowing);
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::ProgramTest)

#include "ProgramTest.moc"
