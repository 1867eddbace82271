// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/SystemFixes.h"

#include "core/SheetFiles.h"
#include "platform/Console.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace woordreeks {

namespace {

// The user who owns path, where that is not the user who runs this: by name
// where the system knows it. Nothing for one's own file, or for root, who may
// change any file's rights.
std::optional<std::string> OtherOwner(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid() || ::geteuid() == 0) {
        return std::nullopt;
    }
    if (const passwd* owner = ::getpwuid(st.st_uid)) {
        return std::string(owner->pw_name);
    }
    return "number " + std::to_string(st.st_uid);
}

// The lab's files of folder that are there, in the order the check names them.
std::string FilesThere(const std::string& folder) {
    const SheetFiles names;
    std::string list;
    for (const std::string* name :
         {&names.answerKey, &names.participantRecord, &names.resultsTable, &names.answerFile}) {
        if (::access((folder + "/" + *name).c_str(), F_OK) == 0) {
            list += " " + *name;
        }
    }
    return list;
}

// text as one word of a POSIX shell, whatever it holds: in single quotes,
// each single quote closed, escaped and opened again.
std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// command run in folder from whatever folder the shell is in: in a subshell,
// so that the shell stays where it was and the next command works as well.
std::string InFolder(const std::string& folder, const std::string& command) {
    if (folder == ".") {
        return command;
    }
    return "(cd -- " + ShellWord(AbsolutePath(folder)) + " && " + command + ")";
}

std::string NotPermitted(const std::string& owner) {
    return "it belongs to another user (" + owner +
           "), so chmod would fail with \"Operation not permitted\": ";
}

}  // namespace

std::string RightsFix(const std::string& folder, const std::string& name, bool andWrite) {
    if (const std::optional<std::string> owner = OtherOwner(folder + "/" + name)) {
        // What may not be read cannot be copied either.
        return NotPermitted(*owner) + "ask " + *owner +
               " or an administrator to copy the files into a folder of yours, or to run chmod "
               "a+r" +
               (andWrite ? "w " : " ") + name;
    }
    return std::string("make it readable for the user who runs the program: ") +
           InFolder(folder, (andWrite ? "chmod u+rw " : "chmod u+r ") + name);
}

std::string WritableFix(const std::string& folder, const std::string& name) {
    if (const std::optional<std::string> owner = OtherOwner(folder + "/" + name)) {
        // A new folder, never one that is there: a copy into a folder of an
        // earlier study would write over its results table. chmod gives the
        // copies the write right that a read-only original passes on.
        const std::string files = FilesThere(folder);
        std::string copies;
        std::string::size_type at = 0;
        while ((at = files.find(' ', at)) != std::string::npos) {
            const std::string::size_type end = files.find(' ', at + 1);
            copies += " ~/woordreeks/" + files.substr(at + 1, end - at - 1);
            at = end;
        }
        return NotPermitted(*owner) +
               "copy the files into a new folder of your own (mkdir stops where the folder is "
               "there already, so that nothing in it is written over: then choose another name) "
               "and start the program there: " +
               InFolder(folder, "mkdir ~/woordreeks && cp" + files +
                                    " ~/woordreeks/ && chmod u+rw" + copies);
    }
    return "make it writable for the user who runs the program: " +
           InFolder(folder, "chmod u+rw " + name) + " (or move the folder off a read-only disk)";
}

// The new text goes to a file of its own and replaces the old one only once
// iconv has converted all of it: a redirection straight into the file would
// empty it before iconv reads it, and leave it empty when iconv fails.
std::string RecodeFix(const std::string& folder, const std::string& name,
                      const std::string& encoding) {
    const std::string stem = name.substr(0, name.rfind('.'));
    const std::string replace = " > " + stem + ".new && mv " + stem + ".new " + name;
    if (encoding == "UTF-8") {
        // iconv takes a byte-order mark for a character Windows-1252 lacks,
        // and fails at its first byte; sed drops it, where there is one.
        return InFolder(folder, "sed '1s/^\\xEF\\xBB\\xBF//' " + name +
                                    " | iconv -f UTF-8 -t WINDOWS-1252" + replace);
    }
    // UTF-16's byte-order mark tells iconv the order of the bytes; it writes
    // no mark of its own.
    return InFolder(folder, "iconv -f " + encoding + " -t WINDOWS-1252 " + name + replace);
}

std::string CloseQuoteFix(const std::string& folder, const std::string& name) {
    return InFolder(folder, "printf '\"\\r\\n' >> " + name);
}

std::string RemoveLockFileFix(const std::string& folder, const std::string& lockName) {
    // Quoted: the name holds a ~ and a #.
    if (folder == ".") {
        return "rm " + ShellWord(lockName) + " in the folder";
    }
    return InFolder(folder, "rm -- " + ShellWord(lockName));
}

}  // namespace woordreeks
