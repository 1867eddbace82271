// SPDX-License-Identifier: GPL-3.0-or-later
// The notices on Windows: a window program has no console to write to, so
// each shows in a message box, captioned with the program's title like the
// program's error boxes; the failures with the stop icon.

#include "app/NoticeText.h"
#include "ui/ApplicationTitle.h"

#include <QDir>
#include <QString>

#include <vector>

// Last, so that its min and max macros meet no header that follows.
#include <windows.h>

namespace woordreeks {
namespace notice {
namespace {

constexpr NoticeText TextTable[] = {
    {Notice::Usage, false,
     "%0 [--help | --version]\n\n"
     "Shows the answer sheet of the word-recall test and scores one sheet per start.\n\n"
     "It takes no arguments: it works in the folder it is started in (with a shortcut, the "
     "shortcut's \"Start in\" folder), which must hold corword.txt, vketres.txt and ketres.txt "
     "when \"OPSLAAN\" is pressed. woordreeks-check checks that folder."},
    {Notice::Version, false, "%0 %1"},
    {Notice::Misuse, true, "%0: %1\n\n%0 [--help | --version]"},
    {Notice::UnexpectedArgument, true,
     "%0 takes no arguments ('%1'): it works in the folder it is started in.\n\n"
     "In a shortcut, put that folder in \"Start in\", and nothing after the program in "
     "\"Target\"."},
    // Windows always has a desktop, and sets neither DISPLAY nor
    // WAYLAND_DISPLAY: what fails is the platform plugin, which Qt reports
    // itself. It shows a box of its own when none loads ("This application
    // failed to start because no Qt platform plugin could be initialized.
    // Reinstalling the application may fix this problem."), captioned with
    // the title, before it gives up; a second box would only say the same
    // again.
    {Notice::NoDisplay, true, nullptr},
    {Notice::DisplayFailed, true, nullptr},
};

}  // namespace

std::span<const NoticeText> Texts() {
    return TextTable;
}

void Show(const std::string& title, const std::string& text, bool failure) {
    ::MessageBoxW(nullptr, QString::fromStdString(text).toStdWString().c_str(),
                  QString::fromStdString(title).toStdWString().c_str(),
                  MB_OK | (failure ? MB_ICONERROR : MB_ICONINFORMATION) | MB_SETFOREGROUND);
}

}  // namespace notice

std::string NoticeTitle(const char*) {
    // The module's own file name, in full: argv[0] holds whatever the caller
    // typed, in the ANSI code page.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return "Woordreeks";
        }
        if (length < path.size()) {
            const QString file =
                QDir::fromNativeSeparators(QString::fromWCharArray(path.data(), length));
            return ApplicationTitleFor(file).toStdString();
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace woordreeks
