// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/SystemFixes.h"

#include "core/SheetFiles.h"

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
           (andWrite ? "chmod u+rw " : "chmod u+r ") + name;
}

std::string WritableFix(const std::string& folder, const std::string& name) {
    if (const std::optional<std::string> owner = OtherOwner(folder + "/" + name)) {
        // The copies are one's own; chmod gives them the write right that a
        // read-only original passes on to its copy.
        return NotPermitted(*owner) +
               "copy the files into a folder of your own and start the program there: mkdir -p "
               "~/woordreeks && cp" +
               FilesThere(folder) + " ~/woordreeks/ && chmod u+rw ~/woordreeks/*.txt";
    }
    return "make it writable for the user who runs the program: chmod u+rw " + name +
           " (or move the folder off a read-only disk)";
}

// The new text goes to a file of its own and replaces the old one only once
// iconv has converted all of it: a redirection straight into the file would
// empty it before iconv reads it, and leave it empty when iconv fails.
std::string RecodeKeyFix(const std::string& encoding) {
    const std::string replace = " > corword.new && mv corword.new corword.txt";
    if (encoding == "UTF-8") {
        // iconv takes a byte-order mark for a character Windows-1252 lacks,
        // and fails at its first byte; sed drops it, where there is one.
        return "sed '1s/^\\xEF\\xBB\\xBF//' corword.txt | iconv -f UTF-8 -t WINDOWS-1252" + replace;
    }
    // UTF-16's byte-order mark tells iconv the order of the bytes; it writes
    // no mark of its own.
    return "iconv -f " + encoding + " -t WINDOWS-1252 corword.txt" + replace;
}

std::string RecodeRecordFix() {
    return "iconv -f UTF-16 -t WINDOWS-1252 vketres.txt > vketres.new && mv vketres.new "
           "vketres.txt";
}

std::string LineBreakFix(const std::string& name) {
    return "printf '\\r\\n' >> " + name;
}

std::string RemoveLockFileFix(const std::string& lockName) {
    // In single quotes: the name holds a ~ and a #.
    return "rm '" + lockName + "' in the folder";
}

}  // namespace woordreeks
