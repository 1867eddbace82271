// SPDX-License-Identifier: GPL-3.0-or-later
// The check's inspection under system calls that fail: whatever the disk
// does, each file it touches becomes a finding, the folder is never called
// ready, and nothing crashes.

#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "support/NativeErrors.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

using Call = SysFault::Call;

TEST(InspectionFaultTest, AFailingCallIsAFindingOfItsFile) {
#ifdef _WIN32
    // Windows takes a failing GetFileType for a handle of no known kind.
    constexpr FindingKind FailedFstat = FindingKind::NotARegularFile;
#else
    constexpr FindingKind FailedFstat = FindingKind::CannotOpen;
#endif
    const std::string deviceError = "\"I/O error 1117.\"";
    struct Row {
        const char* name;
        SysFault::Rule rule;
        std::vector<Where> places;
        std::string what;  // in every finding's text; empty: not inspected
    };
    const Row rows[] = {
        {"the open of the results table is refused",
         {Call::Open, native::AccessDenied, "ketres.txt"},
         {{"ketres.txt", NoLine, E, FindingKind::MayNotRead}},
         "\"File access denied.\""},
        {"a device error at the open of the key",
         {Call::Open, native::DeviceError, "corword.txt"},
         {{"corword.txt", NoLine, E, FindingKind::CannotOpen}},
         deviceError},
        {"every open fails: too many open files",
         {Call::Open, native::TooManyOpenFiles, "", 0, true},
         {{"corword.txt", NoLine, E, FindingKind::CannotOpen},
          {"vketres.txt", NoLine, E, FindingKind::CannotOpen},
          {"ketres.txt", NoLine, E, FindingKind::CannotOpen},
          {"antwoord.txt", NoLine, E, FindingKind::CannotOpen}},
         "\"Too many open files.\""},
        {"the fstat of the open participant record fails",
         {Call::Fstat, native::DeviceError, "vketres.txt"},
         {{"vketres.txt", NoLine, E, FailedFstat}},
         ""},
        {"a read of the results table fails",
         {Call::Read, native::DeviceError, "ketres.txt"},
         {{"ketres.txt", NoLine, E, FindingKind::ReadFailed}},
         deviceError},
        {"a read of the participant record fails after the first",
         {Call::Read, native::DeviceError, "vketres.txt", 1},
         {{"vketres.txt", NoLine, E, FindingKind::ReadFailed}},
         deviceError},
        {"the rewind of the key between its two readings fails",
         {Call::Lseek, native::DeviceError, "corword.txt"},
         {{"corword.txt", NoLine, E, FindingKind::ReadFailed}},
         deviceError},
        {"the stat by path of the participant record fails",
         {Call::Stat, native::DeviceError, "vketres.txt"},
         {{"vketres.txt", NoLine, E, FindingKind::MayNotWrite}},
         "may not be written"},
        // Whether a spreadsheet shows the file cannot be told: the check says
        // so rather than call it free.
        {"the stat for the table's lock file fails",
         {Call::Stat, native::DeviceError, ".~lock.ketres.txt#"},
         {{"ketres.txt", NoLine, E, FindingKind::LockFileNotProbed}},
         deviceError},
        {"the stat for the key's owner file fails",
         {Call::Stat, native::AccessDenied, "~$corword.txt"},
         {{"corword.txt", NoLine, E, FindingKind::LockFileNotProbed}},
         "\"File access denied.\""},
#ifdef _WIN32
        // The inspection's read-only open, the open for writing that asks for
        // the rights, then the save's open as the probe.
        {"the probe for the program's share mode fails",
         {Call::Open, native::DeviceError, "ketres.txt", 2},
         {{"ketres.txt", NoLine, E, FindingKind::ReadFailed}},
         deviceError},
#else
        {"the question which lock would refuse the program fails",
         {Call::Lock, native::DeviceError, "ketres.txt"},
         {{"ketres.txt", NoLine, E, FindingKind::ReadFailed}},
         deviceError},
#endif
    };
    TempDir dir;
    WriteCleanFolder(dir);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FolderReport report;
        {
            SysFault fault(row.rule);
            report = CheckFolder(dir.path());
            EXPECT_GE(fault.Failures(), 1) << "the rule never fired";
        }
        EXPECT_EQ(report.verdict, Verdict::NotReady);
        EXPECT_EQ(Places(report), row.places) << Describe(report);
        for (const Finding& finding : report.findings) {
            EXPECT_NE(finding.what.find(row.what), std::string::npos) << finding.what;
        }
    }
    // Nothing the faults met stays held: the same folder is clean again.
    FolderReport after = CheckFolder(dir.path());
    EXPECT_EQ(after.verdict, Verdict::Ready) << Describe(after);
}

// The listing of the folder goes through the seam like every other call. A
// listing that fails, at its start or part way, is a warning of each file
// whose names it was to show, never a list cut short without a word: here
// the name the key was saved under goes unnamed.
TEST(InspectionFaultTest, AFailingListingIsAFinding) {
    struct Row {
        const char* name;
        int skip;  // listing calls let through first
    };
    const Row rows[] = {
        {"the listing cannot be started", 0},
        {"the listing fails part way", 1},
    };
    TempDir dir;
    WriteCleanFolder(dir);
    std::filesystem::rename(dir.File("corword.txt"), dir.File("corword.txt.txt"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FolderReport report;
        {
            SysFault fault({Call::List, native::DeviceError, "", row.skip, true});
            report = CheckFolder(dir.path());
            EXPECT_GE(fault.Failures(), 1) << "the rule never fired";
        }
        EXPECT_EQ(Places(report), (std::vector<Where>{
                                      {"corword.txt", NoLine, E, FindingKind::FileMissing},
                                      {"corword.txt", NoLine, W, FindingKind::FolderNotListed},
                                      {"antwoord.txt", NoLine, W, FindingKind::FolderNotListed},
                                  }))
            << Describe(report);
        for (const Finding& finding : report.findings) {
            EXPECT_EQ(finding.what.find("corword.txt.txt"), std::string::npos) << finding.what;
            if (finding.kind == FindingKind::FolderNotListed) {
                EXPECT_NE(finding.what.find("\"I/O error 1117.\""), std::string::npos)
                    << finding.what;
            }
        }
    }
    // Listed, the name is found again.
    FolderReport after = CheckFolder(dir.path());
    ASSERT_EQ(after.findings.size(), 1u) << Describe(after);
    EXPECT_NE(after.findings[0].what.find("corword.txt.txt"), std::string::npos);
}

// The folder itself cannot be probed: the check says so and inspects
// nothing further, rather than calling the folder ready.
TEST(InspectionFaultTest, AFailingProbeOfTheFolderIsNoReadyFolder) {
    TempDir dir;
    WriteCleanFolder(dir);
    SysFault fault({Call::Stat, native::DeviceError});
    FolderReport report = CheckFolder(dir.path());
    EXPECT_EQ(fault.Failures(), 1);
    EXPECT_EQ(report.verdict, Verdict::CouldNotInspect);
    EXPECT_TRUE(report.findings.empty()) << Describe(report);
    EXPECT_NE(report.whyNotInspected.find("may not be looked into"), std::string::npos)
        << report.whyNotInspected;
}

}  // namespace
}  // namespace woordreeks::testing
