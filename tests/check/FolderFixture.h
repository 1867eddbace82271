// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FolderCheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace woordreeks::testing {

class TempDir;

inline const std::string Record =
    "P023\r\n21\r\nV\r\n16/12/2024\r\n";  // ten fields with the scores
inline const std::string TableLine = "P021,23,M,12/12/2024,48,41,30,12,10,8,\r\n";
inline const std::string NextTableLine = "P022,20,V,13/12/2024,55,50,41,14,15,12,\r\n";
inline const std::string Scores = "52\r\n47\r\n38\r\n14\r\n12\r\n12\r\n";

// A folder in which the check finds nothing.
void WriteCleanFolder(const TempDir& dir);

// Writes a key of the standard words, those in replaced put in their place,
// each then changed by change: a key as a spreadsheet or an editor left it.
std::function<void(const TempDir&)> KeyWithEachWord(
    std::function<void(std::string&)> change, const std::map<int, std::string>& replaced = {});

// Which finding came and where, without its wording.
using Where = std::tuple<std::string, std::optional<std::int64_t>, Severity, FindingKind>;
std::vector<Where> Places(const FolderReport& report);

// The same for the notes, but for the one that says whether typed words are
// kept, which every folder has.
std::vector<Where> NotePlaces(const FolderReport& report);

inline constexpr Severity E = Severity::Error;
inline constexpr Severity W = Severity::Warning;
inline constexpr Severity N = Severity::Note;
inline constexpr std::nullopt_t NoLine = std::nullopt;
using K = FindingKind;

// The report as the tool prints it, for a failure message.
std::string Describe(const FolderReport& report);

// One run of the real woordreeks-check.
struct CheckRun {
    int status = -1;     // the exit status
    std::string output;  // standard output and standard error together
};

// The path of the real woordreeks-check, UTF-8.
std::string CheckProgram();

// Runs woordreeks-check with args in workingFolder (the test's own when empty),
// its standard output and error into one file, in the order written.
CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workingFolder = "");

// The repository's example files, where this system's test program finds
// them.
std::filesystem::path ExamplesFolder();

}  // namespace woordreeks::testing
