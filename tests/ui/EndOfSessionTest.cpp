// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GuiTestMain.h"
#include "support/WorkFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <signal.h>
#include <sys/types.h>

#include <vector>

namespace woordreeks::testing {
namespace {

// True once the process has a handler of its own for signalNumber, which the
// program sets up first thing, before any window exists: a signal sent at
// that moment must still end the program normally.
bool CatchesSignal(qint64 pid, int signalNumber) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signalNumber - 1) & 1U) != 0;
        }
    }
    return false;
}

}  // namespace

// The real program, ended by the system's requests to end while the
// instructions show.
class EndOfSessionTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void signalEndsTheProgramNormally_data() {
        QTest::addColumn<int>("signalNumber");
        // Sent first, all at once: signals that must not end the program.
        QTest::addColumn<std::vector<int>>("firstSignals");
        QTest::newRow("SIGTERM") << SIGTERM << std::vector<int>{};
        QTest::newRow("SIGHUP") << SIGHUP << std::vector<int>{};
        QTest::newRow("SIGINT") << SIGINT << std::vector<int>{};
        // What a write to a display connection that the server closed raises.
        QTest::newRow("SIGPIPE, then SIGTERM") << SIGTERM << std::vector<int>{SIGPIPE};
    }

    void signalEndsTheProgramNormally() {
        QFETCH(int, signalNumber);
        QFETCH(std::vector<int>, firstSignals);
        QTemporaryDir workDir;
        QVERIFY(workDir.isValid());
        QVERIFY(SeedWorkFiles(workDir.path()));
        const auto before = DirContents(workDir.path());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(workDir.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(WOORDREEKS_BINARY), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        const qint64 pid = program.processId();
        QTRY_VERIFY_WITH_TIMEOUT(
            CatchesSignal(pid, signalNumber) || program.state() == QProcess::NotRunning, 20000);
        QCOMPARE(program.state(), QProcess::Running);
        for (const int number : firstSignals) {
            QCOMPARE(::kill(static_cast<pid_t>(pid), number), 0);
        }
        QCOMPARE(::kill(static_cast<pid_t>(pid), signalNumber), 0);

        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(DirContents(workDir.path()), before);
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::EndOfSessionTest)

#include "EndOfSessionTest.moc"
