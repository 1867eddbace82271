// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

#include "platform/Inspection.h"
#include "platform/IoError.h"
#include "platform/windows/Win32.h"
#include "support/IoErrorMatchers.h"
#include "support/NativeErrors.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace woordreeks {
namespace {

namespace native = testing::native;
using testing::SysFault;
using testing::TempDir;
using testing::ThrowsIoError;
using Call = SysFault::Call;

// The server end of a named pipe, open while the object lives, with room for
// any number of clients.
class PipeServer {
  public:
    explicit PipeServer(const std::wstring& name)
        : handle_(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                     PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr)) {}
    ~PipeServer() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Windows's own kinds of file that are no disk file; CreateFileW opens them
// all, and the backend must refuse them before a read could wait or a write
// go nowhere.
TEST(WindowsFileTest, AnythingButADiskFileIsRefused) {
    const std::string pipe =
        "\\\\.\\pipe\\woordreeks-test-" + std::to_string(::GetCurrentProcessId());
    struct Row {
        const char* name;
        std::string path;
    };
    const Row rows[] = {
        {"the NUL device", "NUL"},
        {"a named pipe", pipe},
    };
    const std::wstring pipeName(pipe.begin(), pipe.end());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool appending : {false, true}) {
            // A fresh instance for each open: a client takes one for itself.
            PipeServer server(pipeName);
            ASSERT_TRUE(server.Open());
            EXPECT_TRUE(ThrowsIoError(
                [&] {
                    if (appending) {
                        AppendFile file(row.path);
                    } else {
                        ReadFile file(row.path);
                    }
                },
                5))
                << (appending ? "appending" : "reading");
        }
    }
}

TEST(WindowsFileTest, AnAppendingOpenWhoseSizeCannotBeReadFailsAndCloses) {
    TempDir dir;
    dir.Write("f.txt", "x");
    {
        // GetFileType, GetFileInformationByHandle, then GetFileSizeEx.
        SysFault fault({Call::Fstat, native::DeviceError, "", 2});
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File("f.txt")); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    AppendFile after(dir.File("f.txt"));
    after.Commit();
}

// Windows's numbers that have no fixed message pass on as they are.
TEST(WindowsFileTest, OtherErrorsShowTheirOwnNumber) {
    TempDir dir;
    dir.Write("f.txt", "abc");
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
    };
    const Row rows[] = {
        {"sharing violation at the open", {Call::Open, ERROR_SHARING_VIOLATION}, 32},
        {"lock violation at the read", {Call::Read, ERROR_LOCK_VIOLATION}, 33},
        {"network name gone at the write", {Call::Write, ERROR_NETNAME_DELETED}, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysFault fault(row.rule);
        EXPECT_TRUE(ThrowsIoError(
            [&] {
                ReadFile reader(dir.File("f.txt"));
                char byte = 0;
                reader.ReadSome({&byte, 1});
                reader.Close();
                AppendFile writer(dir.File("f.txt"));
                writer.Write("d");
                writer.Commit();
            },
            row.code));
    }
    EXPECT_EQ(dir.Read("f.txt"), "abc");
}

// While the program has a file open, its share mode (no FILE_SHARE_DELETE)
// keeps every other program from renaming a copy over it, renaming it away or
// removing it, so the file at the name is the one the save writes to; the
// POSIX backend has to ask the name instead.
TEST(WindowsFileTest, AnOpenFileCannotBeReplacedMovedOrRemoved) {
    TempDir dir;
    const std::wstring file = win32::Wide(dir.File("ketres.txt"));
    const std::wstring copy = win32::Wide(dir.File("copy.tmp"));
    const std::wstring aside = win32::Wide(dir.File("ketres.bak"));
    struct Row {
        const char* name;
        std::function<BOOL()> attempt;
    };
    const Row rows[] = {
        {"a copy renamed over it",
         [&] { return ::MoveFileExW(copy.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING); }},
        {"renamed away",
         [&] { return ::MoveFileExW(file.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING); }},
        {"removed", [&] { return ::DeleteFileW(file.c_str()); }},
    };
    for (LockUse use : {LockUse::Reading, LockUse::Appending}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) +
                         (use == LockUse::Reading ? ", open to read" : ", open to append"));
            dir.Write("ketres.txt", "OLD\r\n");
            dir.Write("copy.tmp", "COPY\r\n");
            if (use == LockUse::Reading) {
                ReadFile held(dir.File("ketres.txt"));
                EXPECT_FALSE(row.attempt());
                held.Close();
            } else {
                AppendFile held(dir.File("ketres.txt"));
                held.Write("NEW\r\n");
                EXPECT_FALSE(row.attempt());
                held.Commit();
            }
            EXPECT_EQ(dir.Read("ketres.txt"),
                      use == LockUse::Reading ? "OLD\r\n" : "OLD\r\nNEW\r\n");
            // Once closed, the same attempt succeeds: it was the open that stood in the way.
            EXPECT_TRUE(row.attempt());
        }
    }
}

}  // namespace
}  // namespace woordreeks
