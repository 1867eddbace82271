// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/SystemFixes.h"

namespace woordreeks {
namespace {

// Notepad's Save As writes no byte-order mark in "ANSI", and turns the
// letters of a Unicode text into their Windows-1252 bytes.
std::string NotepadAnsi(const std::string& name) {
    return "open it in Notepad, choose File, Save As, set Encoding (beside the Save button) to "
           "ANSI, keep the name " +
           name + " and click Save, then Yes to replace the old file";
}

}  // namespace

// Where the Security tab is greyed out or refuses, the user may not change
// the rights; a copy made by the user is the user's own.
constexpr const char* CopyOfOwn =
    "; where Windows does not let you, copy the files into a folder of your own (one in "
    "Documents, say) and start the program there";

std::string RightsFix(const std::string&, const std::string& name, bool andWrite) {
    return std::string("give the user who runs the program the right to read ") +
           (andWrite ? "and write " : "") + name + " (the file's Properties, Security tab)" +
           CopyOfOwn;
}

std::string WritableFix(const std::string&, const std::string& name) {
    return "clear its read-only mark: untick Read-only in the file's Properties, or type "
           "attrib -r " +
           name +
           " in a Command Prompt in the folder (or give the user who runs the program the right "
           "to write it, or move the folder off a write-protected disk)" +
           CopyOfOwn;
}

std::string RecodeFix(const std::string&, const std::string& name, const std::string&) {
    // Notepad's "ANSI" is the system's code page, Windows-1252 where Dutch or
    // English is the system's language.
    return NotepadAnsi(name);
}

std::string CloseQuoteFix(const std::string&, const std::string& name) {
    // cmd's echo ends its text with CR LF; the caret keeps the quote from
    // opening a quoted stretch, which would take the >> for text.
    return "type echo ^\">> " + name + " in a Command Prompt in the folder";
}

std::string RemoveLockFileFix(const std::string&, const std::string& lockName) {
    // /a: whatever the file's attributes, hidden ones included.
    return "type del /a \"" + lockName + "\" in a Command Prompt in the folder";
}

}  // namespace woordreeks
