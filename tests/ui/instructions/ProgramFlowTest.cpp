#include "GuiTestSupport.h"
#include "platform/IoError.h"
#include "ui/Program.h"
#include "ui/Unit2.h"
#include "ui/insopscherm.h"

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <functional>

namespace {

enum class Request {
    DesktopClosesInstructions,
    ProgramClosesInstructions,
    DesktopClosesAnswerSheet,
    ProgramClosesAnswerSheet,
    DesktopClosesHiddenMainWindow,
    TerminateOnInstructions,
    HangUpOnInstructions,
    InterruptOnAnswerSheet,
    TerminateWhileErrorBoxShows,
};

void ToAnswerSheet() {
    Form1->Button1Click();
}

}  // namespace

Q_DECLARE_METATYPE(Request)

class ProgramFlowTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir workDir_;
    QString previousDir_;
    bool timedOut_ = false;

    // Runs the whole program, with action taken once the event loop runs.
    // Returns false when the program did not end by itself.
    // The program's signal handlers are set up inside, after QtTest's own.
    bool RunWith(const std::function<void()>& action) {
        timedOut_ = false;
        QTimer::singleShot(0, QCoreApplication::instance(), action);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, QCoreApplication::instance(), [this] {
            timedOut_ = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(10000);
        RunProgram();
        return !timedOut_;
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(workDir_.isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workDir_.path()));
    }

    void cleanup() {
        QDir::setCurrent(previousDir_);
        QDir(workDir_.path()).removeRecursively();
        QDir().mkpath(workDir_.path());
    }

    void startsWithNoFilesAndTouchesNone() {
        bool instructionsShown = false;
        bool sheetHidden = false;
        QVERIFY(RunWith([&] {
            instructionsShown = Form1->isVisible() && Form1->isMaximized();
            sheetHidden = Form2 != nullptr && !Form2->isVisible();
            Form1->close();
        }));
        QVERIFY(instructionsShown);
        QVERIFY(sheetHidden);
        QVERIFY(DirContents(workDir_.path()).isEmpty());
    }

    void closeRequestsEndTheProgramAndSaveNothing_data() {
        QTest::addColumn<Request>("request");
        QTest::newRow("desktop closes the instructions") << Request::DesktopClosesInstructions;
        QTest::newRow("program closes the instructions") << Request::ProgramClosesInstructions;
        QTest::newRow("desktop closes the answer sheet") << Request::DesktopClosesAnswerSheet;
        QTest::newRow("program closes the answer sheet") << Request::ProgramClosesAnswerSheet;
        QTest::newRow("desktop closes the hidden main window")
            << Request::DesktopClosesHiddenMainWindow;
        QTest::newRow("SIGTERM on the instructions") << Request::TerminateOnInstructions;
        QTest::newRow("SIGHUP on the instructions") << Request::HangUpOnInstructions;
        QTest::newRow("SIGINT on the answer sheet") << Request::InterruptOnAnswerSheet;
        QTest::newRow("SIGTERM while an error box shows") << Request::TerminateWhileErrorBoxShows;
    }

    void closeRequestsEndTheProgramAndSaveNothing() {
        QFETCH(Request, request);
        QVERIFY(SeedWorkFiles(workDir_.path()));
        const auto before = DirContents(workDir_.path());

        BoxWatcher watcher;
        watcher.whileShown = [] { std::raise(SIGTERM); };
        QPointer<TForm1> form1;
        QPointer<TForm2> form2;
        const bool ended = RunWith([&] {
            form1 = Form1;
            form2 = Form2;
            switch (request) {
                case Request::DesktopClosesInstructions:
                    Form1->windowHandle()->close();
                    break;
                case Request::ProgramClosesInstructions:
                    Form1->close();
                    break;
                case Request::DesktopClosesAnswerSheet:
                    ToAnswerSheet();
                    Form2->windowHandle()->close();
                    break;
                case Request::ProgramClosesAnswerSheet:
                    ToAnswerSheet();
                    Form2->close();
                    break;
                case Request::DesktopClosesHiddenMainWindow:
                    ToAnswerSheet();
                    Form1->windowHandle()->close();
                    break;
                case Request::TerminateOnInstructions:
                    std::raise(SIGTERM);
                    break;
                case Request::HangUpOnInstructions:
                    std::raise(SIGHUP);
                    break;
                case Request::InterruptOnAnswerSheet:
                    ToAnswerSheet();
                    std::raise(SIGINT);
                    break;
                case Request::TerminateWhileErrorBoxShows:
                    ToAnswerSheet();
                    Guarded([] { throw woordreeks::IoError(2); })();
                    break;
            }
        });

        QVERIFY2(ended, "the event loop went on after the close request");
        QVERIFY(form1.isNull());
        QVERIFY(form2.isNull());
        QVERIFY(Form1 == nullptr);
        QVERIFY(Form2 == nullptr);
        QCOMPARE(DirContents(workDir_.path()), before);
        QCOMPARE(watcher.boxes.size(), request == Request::TerminateWhileErrorBoxShows ? 1 : 0);
    }

    void hidingTheInstructionsDoesNotEndTheProgram() {
        // "OK" hides the main window rather than closing it, so the program
        // goes on with the answer sheet as its only window until a close.
        bool sheetStillShowing = false;
        QVERIFY(RunWith([&] {
            ToAnswerSheet();
            QTimer::singleShot(200, Form2, [&] {
                sheetStillShowing = Form2->isVisible() && !Form1->isVisible();
                Form1->close();
            });
        }));
        QVERIFY(sheetStillShowing);
    }
};

WOORDREEKS_GUI_TEST_MAIN(ProgramFlowTest)

#include "ProgramFlowTest.moc"
