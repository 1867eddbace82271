// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started with arguments, and without a display it can use.
// Every case runs with no display at all unless it names one, so a case that
// got as far as the toolkit's display would end with the display's notice
// and status 1: an answer to the arguments shows that they were judged
// before any window could exist.

#include "support/GuiTestMain.h"
#include "support/WorkFolder.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace woordreeks::testing {
namespace {

// An X display number that no server holds, neither by a socket file nor by
// an abstract socket; -1 when every number tried is taken.
int UnservedDisplay() {
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : "";
    for (int number = 9000; number < 9100; ++number) {
        const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (!QFile::exists(path) && !listening.contains((path + QLatin1Char('\n')).toUtf8()) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return number;
        }
    }
    return -1;
}

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

}  // namespace

class StartArgumentsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir workDir_;
    int unserved_ = -1;

    // Runs the program in the work folder with the variables in set (NAME=
    // VALUE; an empty value removes one), on top of an environment without
    // any display or chosen platform; %N in an argument or a value stands
    // for a display number that no server serves.
    bool RunProgram(const QStringList& arguments, const QStringList& set, Run& run) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME"}) {
            environment.remove(QString::fromLatin1(name));
        }
        for (QString assignment : set) {
            assignment.replace(QStringLiteral("%N"), QString::number(unserved_));
            const QString name = assignment.section(QLatin1Char('='), 0, 0);
            const QString value = assignment.section(QLatin1Char('='), 1);
            if (!value.isEmpty()) {
                environment.insert(name, value);
            }
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(workDir_.path());
        QStringList filledIn = arguments;
        filledIn.replaceInStrings(QStringLiteral("%N"), QString::number(unserved_));
        program.start(QStringLiteral(WOORDREEKS_BINARY), filledIn);
        if (!program.waitForStarted() || !program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            return false;
        }
        run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.out = program.readAllStandardOutput();
        run.err = program.readAllStandardError();
        return true;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(workDir_.isValid());
        QVERIFY(SeedWorkFiles(workDir_.path()));
        unserved_ = UnservedDisplay();
        QVERIFY2(unserved_ > 0, "every X display from :9000 to :9099 is served");
    }

    void answersItsArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        // Patterns of the lines on standard output and on standard error, in
        // their order. A stream with one pattern or none holds exactly that
        // many lines; the usage, longer, holds at least the lines named.
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QStringList>("err");

        const QStringList none;
        const QStringList usage{
            QStringLiteral("^usage: woordreeks \\[--help \\| --version\\]$"),
            QStringLiteral("^Shows the answer sheet"),
            QStringLiteral("takes no arguments: it works in the folder it is started in,$"),
            QStringLiteral("corword\\.txt, vketres\\.txt and ketres\\.txt"),
            QStringLiteral("woordreeks-check"),
            QStringLiteral("-display NAME choose where the window shows"),
        };
        const QStringList version{QStringLiteral("^woordreeks ") +
                                  QRegularExpression::escape(QStringLiteral(WOORDREEKS_VERSION)) +
                                  QLatin1Char('$')};
        const auto unexpected = [](const QString& argument) {
            return QStringList{QStringLiteral("^woordreeks: takes no arguments \\('") +
                               QRegularExpression::escape(argument) +
                               QStringLiteral("'\\): it works in the folder it is started in, so "
                                              "start it there: cd FOLDER && woordreeks$")};
        };
        // The reader's line, then the usage.
        const auto misuse = [](const QString& problem) {
            return QStringList{QStringLiteral("^woordreeks: ") +
                                   QRegularExpression::escape(problem) + QLatin1Char('$'),
                               QStringLiteral("^usage: woordreeks \\[--help \\| --version\\]$")};
        };
        const auto cannotOpen = [](const QString& reason) {
            return QStringList{QStringLiteral("^woordreeks: cannot open the window \\(") + reason +
                               QStringLiteral("\\): start it from the desktop's menu or from a "
                                              "terminal on the desktop$")};
        };

        QTest::newRow("--help") << QStringList{"--help"} << none << 0 << usage << none;
        QTest::newRow("-h") << QStringList{"-h"} << none << 0 << usage << none;
        QTest::newRow("--version") << QStringList{"--version"} << none << 0 << version << none;
        QTest::newRow("--version after -platform")
            << QStringList{"-platform", "offscreen", "--version"} << none << 0 << version << none;
        QTest::newRow("--help after -display")
            << QStringList{"-display", ":1", "--help"} << none << 0 << usage << none;
        QTest::newRow("a folder") << QStringList{"lab"} << none << 2 << none << unexpected("lab");
        QTest::newRow("a folder with a blank and an accent")
            << QStringList{"Proef 3/café"} << none << 2 << none << unexpected("Proef 3/café");
        QTest::newRow("an empty argument")
            << QStringList{""} << none << 2 << none << unexpected("");
        // The first of --help and --version decides, whatever follows.
        QTest::newRow("--help and a folder")
            << QStringList{"--help", "lab"} << none << 0 << usage << none;
        QTest::newRow("--help and --version")
            << QStringList{"--help", "--version"} << none << 0 << usage << none;
        QTest::newRow("--version twice")
            << QStringList{"--version", "--version"} << none << 0 << version << none;
        QTest::newRow("a folder after -platform") << QStringList{"-platform", "offscreen", "lab"}
                                                  << none << 2 << none << unexpected("lab");
        QTest::newRow("a folder after --") << QStringList{"--", "-platform", "offscreen"} << none
                                           << 2 << none << unexpected("-platform");
        QTest::newRow("-platform without a name")
            << QStringList{"-platform"} << none << 2 << none
            << misuse(QStringLiteral("option '-platform' requires an argument"));
        // Qt reads the name only as the next argument.
        QTest::newRow("--platform=NAME")
            << QStringList{"--platform=offscreen"} << none << 2 << none
            << misuse(QStringLiteral("unrecognized option '--platform=offscreen'"));
        QTest::newRow("Qt's -style") << QStringList{"-style", "Fusion"} << none << 2 << none
                                     << misuse(QStringLiteral("unrecognized option '-style'"));
        QTest::newRow("Qt's -reverse") << QStringList{"-reverse"} << none << 2 << none
                                       << misuse(QStringLiteral("unrecognized option '-reverse'"));
        QTest::newRow("-help in one dash") << QStringList{"-help"} << none << 2 << none
                                           << misuse(QStringLiteral("unrecognized option '-help'"));

        // No arguments, and no display the program can use.
        QTest::newRow("no display at all")
            << QStringList{} << none << 1 << none
            << QStringList{QStringLiteral(
                   "^woordreeks: no display to show the window on \\(DISPLAY and WAYLAND_DISPLAY "
                   "are not set\\): start it from the desktop's menu or from a terminal on the "
                   "desktop$")};
        QTest::newRow("an X display that no server serves")
            << QStringList{} << QStringList{"DISPLAY=:%N"} << 1 << none
            << cannotOpen(QStringLiteral("could not connect to display :%N"));
        QTest::newRow("-display naming a display that no server serves")
            << QStringList{"-display", ":%N"} << none << 1 << none
            << cannotOpen(QStringLiteral("could not connect to display :%N"));
        QTest::newRow("a platform that does not exist")
            << QStringList{"-platform", "nosuch"} << none << 1 << none
            << cannotOpen(QStringLiteral("Could not find the Qt platform plugin \"nosuch\".*"));
        // Where X and Wayland are both there, X comes first, so the X
        // display's failure is the one reported, and Qt's Wayland plugin is
        // not even tried, although the session says Wayland.
        QTest::newRow("both displays: X first")
            << QStringList{}
            << QStringList{"DISPLAY=:%N", "WAYLAND_DISPLAY=woordreeks-none",
                           "XDG_SESSION_TYPE=wayland"}
            << 1 << none << cannotOpen(QStringLiteral("could not connect to display :%N"));
        // A platform chosen by the user stands.
        QTest::newRow("both displays, Wayland chosen by QT_QPA_PLATFORM")
            << QStringList{}
            << QStringList{"DISPLAY=:%N", "WAYLAND_DISPLAY=woordreeks-none",
                           "QT_QPA_PLATFORM=wayland"}
            << 1 << none << cannotOpen(QStringLiteral(".*(wayland|wl_display).*"));
        QTest::newRow("both displays, Wayland chosen by -platform")
            << QStringList{"-platform", "wayland"}
            << QStringList{"DISPLAY=:%N", "WAYLAND_DISPLAY=woordreeks-none"} << 1 << none
            << cannotOpen(QStringLiteral(".*(wayland|wl_display).*"));
    }

    void answersItsArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, status);
        QFETCH(QStringList, out);
        QFETCH(QStringList, err);
        const auto before = DirContents(workDir_.path());

        Run run;
        QVERIFY2(RunProgram(arguments, environment, run), "the program did not end by itself");
        const QByteArray both = "stdout:\n" + run.out + "stderr:\n" + run.err;
        QVERIFY2(run.status == status, both.constData());
        for (auto [expected, text] : {std::pair{out, run.out}, std::pair{err, run.err}}) {
            QVERIFY2(text.isEmpty() || text.endsWith('\n'), both.constData());
            const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
            if (expected.size() < 2) {
                QVERIFY2(lines.size() - 1 == expected.size(), both.constData());
            }
            qsizetype next = 0;
            for (QString pattern : expected) {
                pattern.replace(QStringLiteral("%N"), QString::number(unserved_));
                const QRegularExpression line(pattern);
                while (next < lines.size() && !line.match(lines[next]).hasMatch()) {
                    ++next;
                }
                QVERIFY2(next < lines.size(),
                         qPrintable(pattern + QStringLiteral("\n") + QString::fromUtf8(both)));
                ++next;
            }
        }
        QCOMPARE(DirContents(workDir_.path()), before);
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::StartArgumentsTest)

#include "StartArgumentsTest.moc"
