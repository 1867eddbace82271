// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/SystemMends.h"

namespace woordreeks {

std::string MendRights(const std::string& name, bool andWrite) {
    return std::string("give the user who runs the program the right to read ") +
           (andWrite ? "and write " : "") + name + " (the file's Properties, Security tab)";
}

std::string MendWritable(const std::string& name) {
    return "clear its read-only mark: untick Read-only in the file's Properties, or type "
           "attrib -r " +
           name +
           " in a Command Prompt in the folder (or give the user who runs the program the right "
           "to write it, or move the folder off a write-protected disk)";
}

std::string MendRecodeKey(const std::string&) {
    // Notepad's "ANSI" is the system's code page, Windows-1252 where Dutch or
    // English is the system's language.
    return "open it in Notepad, choose File, Save As, Encoding ANSI, and save it as corword.txt";
}

std::string MendRecodeRecord() {
    return "open it in Notepad, choose File, Save As, Encoding ANSI, and save it as vketres.txt";
}

std::string MendLineBreak(const std::string& name) {
    // cmd's "echo." writes an empty line, which is just CR LF.
    return "type echo.>> " + name + " in a Command Prompt in the folder";
}

std::string MendRemoveLockFile(const std::string& lockName) {
    // /a: whatever the file's attributes, hidden ones included.
    return "type del /a \"" + lockName + "\" in a Command Prompt in the folder";
}

}  // namespace woordreeks
