// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace woordreeks {

// The office programs that keep a file beside a document while they have it
// open, and so hold a copy of it that they may later save over it.
enum class OfficeProgram {
    // LibreOffice (and OpenOffice before it): ".~lock.<name>#". On Linux its
    // kernel lock does not last (it takes a record lock at the load and loses
    // it at once, when it closes another descriptor of the same file), so
    // this file is the one sign that it holds the document.
    LibreOffice,
    // Excel: its owner file "~$<name>", which tells others who has the
    // document open, by the user's name; in what form it holds that name
    // Microsoft does not document, so nothing here reads it.
    Excel,
};

// The lock file that program keeps beside the document at path: in the
// document's folder, on Linux and Windows alike.
std::string OfficeLockFileOf(const std::string& path, OfficeProgram program);

// A lock file found beside a document.
struct OfficeLock {
    OfficeProgram program;
    std::string path;  // OfficeLockFileOf(the document's path, program)
};

// The lock file of an office program that stands beside path right now, as
// anything at all, LibreOffice's looked for first. A stat that fails counts
// as none: the open of path itself tells what is wrong there.
std::optional<OfficeLock> FindOfficeLockFile(const std::string& path);

// Whether FindOfficeLockFile(path) finds one: the save's open of path then
// fails with a sharing violation.
bool HasOfficeLockFile(const std::string& path);

// As FindOfficeLockFile, for the inspection, which must not call a file free
// when it cannot know: throws IoError where a stat fails for another reason
// than that nothing stands there.
std::optional<OfficeLock> ProbeOfficeLockFile(const std::string& path);

}  // namespace woordreeks
