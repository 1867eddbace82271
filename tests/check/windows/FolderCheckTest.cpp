// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "platform/File.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"
#include "support/SheetData.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include "platform/windows/Win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string& text) {
    return fs::path(text).wstring();
}

// An open of another program (a spreadsheet, an editor, a second Woordreeks)
// with its own access and share mode, held while it lives.
class HeldOpen {
  public:
    HeldOpen(const std::string& path, DWORD access, DWORD share) {
        handle_ = ::CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "could not open " << path << ": error " << ::GetLastError();
        }
    }
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The save's open for a file: the code it fails with, 0 when it opens.
int SavesOpen(const std::string& name, const std::string& path) {
    try {
        if (name == "corword.txt") {
            ReadFile file(path);
        } else {
            AppendFile file(path);
        }
    } catch (const IoError& error) {
        return error.Code();
    }
    return 0;
}

TEST(WindowsFolderCheckTest, FileHeldOpenByAnotherProgram) {
    constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;
    constexpr DWORD ShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
    struct Row {
        const char* name;
        const char* file;
        DWORD access;
        DWORD share;
        bool saveFails;  // with a sharing violation
    };
    const Row rows[] = {
        {"table appended to by a second Woordreeks", "ketres.txt", ReadWrite, FILE_SHARE_READ,
         true},
        {"table open in a spreadsheet that shares nothing", "ketres.txt", GENERIC_READ, 0, true},
        {"table read by one that lets readers only in", "ketres.txt", GENERIC_READ, FILE_SHARE_READ,
         true},
        {"table read by one that lets writers in", "ketres.txt", GENERIC_READ, ShareReadWrite,
         false},
        {"record open for writing in an editor", "vketres.txt", ReadWrite, ShareReadWrite, true},
        {"record read by one that lets writers in", "vketres.txt", GENERIC_READ, ShareReadWrite,
         false},
        {"key open for writing, readers let in", "corword.txt", ReadWrite, FILE_SHARE_READ, true},
        {"key open in a program that shares nothing", "corword.txt", GENERIC_READ, 0, true},
        {"key read by one that lets readers in", "corword.txt", GENERIC_READ, FILE_SHARE_READ,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        HeldOpen held(dir.File(row.file), row.access, row.share);
        const LockUse use =
            std::string(row.file) == "corword.txt" ? LockUse::Reading : LockUse::Appending;
        // One that shares nothing keeps out even the inspection's read-only
        // open, which the save's open would meet the same way.
        try {
            InspectedFile inspected(dir.File(row.file));
            EXPECT_FALSE(row.share == 0) << "the inspection's open went through";
            EXPECT_EQ(inspected.LockedAgainst(use), row.saveFails);
        } catch (const IoError& error) {
            EXPECT_EQ(row.share, 0u) << error.what();
            EXPECT_EQ(error.Code(), io_code::SharingViolation);
        }
        FolderReport report = CheckFolder(dir.path());
        std::vector<Where> expected;
        if (row.saveFails) {
            expected.emplace_back(row.file, NoLine, E, K::FileLocked);
        }
        EXPECT_EQ(Places(report), expected) << Describe(report);
        // The save's open shows what the check foretold.
        EXPECT_EQ(SavesOpen(row.file, dir.File(row.file)),
                  row.saveFails ? io_code::SharingViolation : 0);
    }
}

// The same seen from the tool, in a process of its own: the share modes are
// the system's, across programs.
TEST(WindowsFolderCheckTest, TheToolSeesATableHeldByThisProgram) {
    TempDir dir;
    WriteCleanFolder(dir);
    CheckRun before = RunCheck({dir.path()});
    EXPECT_EQ(before.status, 0) << before.output;
    HeldOpen held(dir.File("ketres.txt"), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    CheckRun run = RunCheck({dir.path()});
    EXPECT_EQ(run.status, 1) << run.output;
    // After the line that names the folder.
    EXPECT_NE(run.output.find("\nketres.txt: error: is locked by another program"),
              std::string::npos)
        << run.output;
}

// While the check inspects, and while it probes, the save's opens go
// through: the inspection shares everything, and the probe is closed again.
TEST(WindowsFolderCheckTest, AnInspectionKeepsOutNoOpenOfTheSave) {
    TempDir dir;
    WriteCleanFolder(dir);
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        SCOPED_TRACE(name);
        InspectedFile inspected(dir.File(name));
        EXPECT_FALSE(inspected.LockedAgainst(LockUse::Appending));
        EXPECT_TRUE(MayWrite(dir.File(name)));
        EXPECT_EQ(SavesOpen(name, dir.File(name)), 0);
        // Another writer too, such as an editor saving the file.
        HeldOpen writer(dir.File(name), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    }
}

TEST(WindowsFolderCheckTest, ReadOnlyAttribute) {
    for (const char* name : {"vketres.txt", "ketres.txt", "antwoord.txt"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteCleanFolder(dir);
        dir.Write("antwoord.txt", "");
        ASSERT_TRUE(::SetFileAttributesW(Wide(dir.File(name)).c_str(), FILE_ATTRIBUTE_READONLY));
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), (std::vector<Where>{{name, NoLine, E, K::MayNotWrite}}))
            << Describe(report);
        // Else the folder stays behind.
        ::SetFileAttributesW(Wide(dir.File(name)).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A fix that is a command names one of this system: a lab on Windows has
// no chmod, iconv or printf.
TEST(WindowsFolderCheckTest, FixesNameWindowsSteps) {
    struct Row {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        const char* step;  // in the fix
        FindingKind kind;
    };
    const Row rows[] = {
        {"read-only table",
         [](const TempDir& d) {
             ::SetFileAttributesW(Wide(d.File("ketres.txt")).c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "attrib -r ketres.txt", K::MayNotWrite},
        {"byte-order mark",
         [](const TempDir& d) { d.Write("corword.txt", "\xEF\xBB\xBF" + KeyFileBytes()); },
         "set Encoding (beside the Save button) to ANSI", K::KeyByteOrderMark},
        {"UTF-8 key word",
         [](const TempDir& d) {
             d.Write("corword.txt", KeyFileBytes(KeyWords({{3, "CAF\xC3\x89"}})));
         },
         "set Encoding (beside the Save button) to ANSI", K::KeyWordUtf8},
        {"record with a byte-order mark",
         [](const TempDir& d) { d.Write("vketres.txt", "\xEF\xBB\xBF" + Record); },
         "set Encoding (beside the Save button) to ANSI", K::RecordByteOrderMark},
        {"record saved as Unicode",
         [](const TempDir& d) { d.Write("vketres.txt", std::string("\xFF\xFEP\0\r\0\n\0", 8)); },
         "set Encoding (beside the Save button) to ANSI", K::RecordUtf16},
        {"antwoord.txt cut inside a quoted field",
         [](const TempDir& d) { d.Write("antwoord.txt", "P023,\"a"); }, "echo ^\">> antwoord.txt",
         K::AnswerFileOpenQuote},
        {"a spreadsheet's lock file left behind",
         [](const TempDir& d) { d.Write(".~lock.ketres.txt#", ",,pc7,16.12.2024 10:02,x;"); },
         "del /a \".~lock.ketres.txt#\"", K::HeldBySpreadsheet},
        {"Excel's owner file left behind", [](const TempDir& d) { d.Write("~$ketres.txt", "lab"); },
         "del /a \"~$ketres.txt\"", K::HeldBySpreadsheet},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.spoil(dir);
        FolderReport report = CheckFolder(dir.path());
        ::SetFileAttributesW(Wide(dir.File("ketres.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_EQ(report.findings.size(), 1u) << Describe(report);
        EXPECT_EQ(report.findings[0].kind, row.kind);
        const std::string& fix = report.findings[0].fix;
        EXPECT_NE(fix.find(row.step), std::string::npos) << fix;
        for (const char* posix : {"chmod", "iconv", "printf"}) {
            EXPECT_EQ(fix.find(posix), std::string::npos) << fix;
        }
    }
}

// A device name is a device in every folder (NUL here; CON too, but that
// one opens only with a console): it is nothing to read, and the check
// neither reads nor waits on it.
TEST(WindowsFolderCheckTest, ADeviceIsNoFile) {
    TempDir dir;
    InspectedFile inspected(dir.File("NUL"));
    EXPECT_EQ(inspected.Kind(), FileKind::Other);
    std::string some(8, '\0');
    EXPECT_EQ(inspected.ReadSome(some), 0u);
    EXPECT_FALSE(inspected.LockedAgainst(LockUse::Reading));
}

// A disk that fails under the read: each file is a finding with the code the
// save would show, not a crash and not a clean bill.
TEST(WindowsFolderCheckTest, FilesThatFailToRead) {
    TempDir dir;
    WriteCleanFolder(dir);
    FolderReport report;
    {
        // ERROR_CRC, a data error: a bad sector.
        SysFault fault({SysFault::Call::Read, ERROR_CRC, "", 0, true});
        report = CheckFolder(dir.path());
    }
    EXPECT_EQ(Places(report), (std::vector<Where>{{"corword.txt", NoLine, E, K::ReadFailed},
                                                  {"vketres.txt", NoLine, E, K::ReadFailed},
                                                  {"ketres.txt", NoLine, E, K::ReadFailed}}))
        << Describe(report);
    for (const Finding& finding : report.findings) {
        EXPECT_NE(finding.what.find("\"I/O error 23.\""), std::string::npos) << finding.what;
    }
}

}  // namespace
}  // namespace woordreeks::testing
