// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started with arguments on Windows, where a window program
// has no console: each answer shows in a message box, captioned with the
// program's title, and the program ends with the answer's status once the
// box is dismissed.

#include "platform/windows/Win32.h"
#include "support/GuiTestMain.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace woordreeks::testing {
namespace {

// Copied beside the test program at the build, so that the test finds it the
// same way on Windows and under Wine.
std::wstring ProgramBinary() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(size);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"Woordreeks.exe";
}

// The test's arguments hold no quote and end in no backslash, so quoting each
// whole is how the program's command line splits them again.
std::wstring CommandLine(const std::wstring& binary, const QStringList& arguments) {
    std::wstring line = L"\"" + binary + L"\"";
    for (const QString& argument : arguments) {
        line += L" \"" + argument.toStdWString() + L"\"";
    }
    return line;
}

struct BoxSearch {
    DWORD process = 0;
    HWND found = nullptr;
};

// A message box is a dialog of class "#32770" owned by the process.
BOOL CALLBACK TakeBoxOfProcess(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<BoxSearch*>(search);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (owner == wanted->process && std::wstring(className) == L"#32770" &&
        ::IsWindowVisible(window)) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND BoxOf(DWORD process) {
    BoxSearch search{process, nullptr};
    ::EnumWindows(TakeBoxOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

QString WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return QString::fromStdWString(text);
}

// The box's text is its one static control with text.
BOOL CALLBACK ReadStatic(HWND child, LPARAM text) {
    wchar_t className[16] = {};
    ::GetClassNameW(child, className, 16);
    if (_wcsicmp(className, L"Static") == 0 && !WindowText(child).isEmpty()) {
        *reinterpret_cast<QString*>(text) = WindowText(child);
    }
    return TRUE;
}

}  // namespace

class StartNoticeTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void answersInAMessageBox_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QString>("textPart");
        // A copy of the program in a folder of its own, whose qt.conf sends
        // Qt to look for its plugins where there are none.
        QTest::addColumn<bool>("withoutPlugins");

        const QString usage = QStringLiteral("Woordreeks [--help | --version]");
        const QString folder = QStringLiteral("it works in the folder it is started in");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage
                                << QStringLiteral("\"Start in\" folder") << false;
        QTest::newRow("--version")
            << QStringList{"--version"} << 0
            << QStringLiteral("Woordreeks %1").arg(QStringLiteral(WOORDREEKS_VERSION)) << QString()
            << false;
        QTest::newRow("a folder") << QStringList{"D:\\Lab"} << 2
                                  << QStringLiteral("Woordreeks takes no arguments ('D:\\Lab')")
                                  << folder << false;
        // The arguments come from the wide command line, so a name beyond
        // the ANSI code page reads as typed.
        QTest::newRow("a folder beyond the code page")
            << QStringList{QStringLiteral("C:\\Proef \u0142\u00f3d\u017a")} << 2
            << QStringLiteral("Woordreeks takes no arguments ('C:\\Proef \u0142\u00f3d\u017a')")
            << folder << false;
        // The first of --help and --version decides, as in the tools.
        QTest::newRow("--help and --version") << QStringList{"--help", "--version"} << 0 << usage
                                              << QStringLiteral("\"Start in\" folder") << false;
        QTest::newRow("Qt's -style")
            << QStringList{"-style", "Fusion"} << 2
            << QStringLiteral("Woordreeks: unrecognized option '-style'") << usage << false;
        // Qt's own box, which it shows before it gives up, and then status 1
        // instead of its abort.
        QTest::newRow("a platform that does not exist")
            << QStringList{"-platform", "nosuch"} << 1
            << QStringLiteral(
                   "This application failed to start because no Qt platform plugin "
                   "could be initialized.")
            << QString() << false;
        // What a lab gets when the platforms folder did not come along:
        // again Qt's box alone, and status 1.
        QTest::newRow("no platform plugin")
            << QStringList{} << 1
            << QStringLiteral(
                   "This application failed to start because no Qt platform plugin "
                   "could be initialized.")
            << QString() << true;
    }

    void answersInAMessageBox() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, textStart);
        QFETCH(QString, textPart);
        QFETCH(bool, withoutPlugins);

        std::wstring binary = ProgramBinary();
        QTemporaryDir alone;
        if (withoutPlugins) {
            QVERIFY(alone.isValid());
            const std::wstring copy =
                QDir::toNativeSeparators(alone.filePath(QStringLiteral("Woordreeks.exe")))
                    .toStdWString();
            QVERIFY(::CopyFileW(binary.c_str(), copy.c_str(), TRUE));
            QFile conf(alone.filePath(QStringLiteral("qt.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("[Paths]\r\nPlugins = no-plugins\r\n");
            conf.close();
            binary = copy;
        }
        std::wstring line = CommandLine(binary, arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        QVERIFY2(::CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process),
                 qPrintable(QStringLiteral("error %1").arg(::GetLastError())));
        const auto endProcess = qScopeGuard([&] {
            if (::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(process.hProcess, 99);
            }
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        });

        HWND box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = BoxOf(process.dwProcessId)) != nullptr ||
                                     ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0,
                                 30000);
        QVERIFY2(box != nullptr, "the program ended without a message box");
        QCOMPARE(WindowText(box), QStringLiteral("Woordreeks"));
        QString text;
        ::EnumChildWindows(box, ReadStatic, reinterpret_cast<LPARAM>(&text));
        QVERIFY2(text.startsWith(textStart), qPrintable(text));
        QVERIFY2(text.contains(textPart), qPrintable(text));
        // The box holds the program until it is dismissed.
        QCOMPARE(::WaitForSingleObject(process.hProcess, 0), DWORD(WAIT_TIMEOUT));

        // One box, and then the end: a second box would hold the program.
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        QCOMPARE(::WaitForSingleObject(process.hProcess, 30000), DWORD(WAIT_OBJECT_0));
        DWORD exitCode = 0;
        QVERIFY(::GetExitCodeProcess(process.hProcess, &exitCode));
        QCOMPARE(static_cast<int>(exitCode), status);
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::StartNoticeTest)

#include "StartNoticeTest.moc"
