// SPDX-License-Identifier: GPL-3.0-or-later
// The notices on a terminal: help and version on standard output, every
// failure as one line on standard error, led by the program's name.

#include "app/NoticeText.h"
#include "ui/ApplicationTitle.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace woordreeks {
namespace notice {
namespace {

constexpr NoticeText TextTable[] = {
    {Notice::Usage, false,
     "usage: %0 [--help | --version]\n"
     "Shows the answer sheet of the word-recall test and scores one sheet per\n"
     "start. It takes no arguments: it works in the folder it is started in,\n"
     "which must hold corword.txt, vketres.txt and ketres.txt when \"OPSLAAN\" is\n"
     "pressed (woordreeks-check checks that folder). Qt's -platform NAME and\n"
     "-display NAME choose where the window shows.\n"
     "  -h, --help   show this text\n"
     "  --version    show the version\n"
     "See man %0.\n"},
    {Notice::Version, false, "%0 %1\n"},
    {Notice::Misuse, true, "%0: %1\nusage: %0 [--help | --version]\n"},
    {Notice::UnexpectedArgument, true,
     "%0: takes no arguments ('%1'): it works in the folder it is started in, so start it "
     "there: cd FOLDER && %0\n"},
    {Notice::NoDisplay, true,
     "%0: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set): start it "
     "from the desktop's menu or from a terminal on the desktop\n"},
    {Notice::DisplayFailed, true,
     "%0: cannot open the window (%1): start it from the desktop's menu or from a terminal on "
     "the desktop\n"},
};

}  // namespace

std::span<const NoticeText> Texts() {
    return TextTable;
}

void Show(const std::string&, const std::string& text, bool failure) {
    std::FILE* stream = failure ? stderr : stdout;
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

}  // namespace notice

std::string NoticeTitle(const char* argv0) {
    return ApplicationTitleFor(QFile::decodeName(argv0 != nullptr ? argv0 : "")).toStdString();
}

}  // namespace woordreeks
