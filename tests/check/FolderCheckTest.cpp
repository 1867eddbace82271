#include "check/FolderCheck.h"

#include "check/ReportText.h"
#include "core/TestLayout.h"
#include "platform/File.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace woordreeks {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Key word n of the sixty is "W<n>": capitals and digits only, all different.
std::vector<std::string> KeyWords() {
    std::vector<std::string> words;
    for (int n = 1; n <= 60; ++n) {
        words.push_back("W" + std::to_string(n));
    }
    return words;
}

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + end;
    }
    return bytes;
}

// The key with line n (from 1) replaced.
std::string KeyWith(int n, const std::string& word) {
    std::vector<std::string> words = KeyWords();
    words[static_cast<std::size_t>(n - 1)] = word;
    return Lines(words);
}

const std::string Record = "P023\r\n21\r\nV\r\n16/12/2024\r\n";  // ten fields with the scores
const std::string TableLine = "P021,23,M,12/12/2024,48,41,30,12,10,8,\r\n";
const std::string Scores = "52\r\n47\r\n38\r\n14\r\n12\r\n12\r\n";

void WriteCleanFolder(const TempDir& dir) {
    dir.Write("corword.txt", Lines(KeyWords()));
    dir.Write("vketres.txt", Record);
    dir.Write("ketres.txt", TableLine + TableLine);
}

// What a finding is about, without its wording.
using Where = std::tuple<std::string, std::optional<std::int64_t>, Severity>;

std::vector<Where> Places(const FolderReport& report) {
    std::vector<Where> places;
    for (const Finding& finding : report.findings) {
        places.emplace_back(finding.file, finding.line, finding.severity);
    }
    return places;
}

// Every file of a folder with its bytes, to show that a check changed nothing.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            files[name] = "(a link to " + fs::read_symlink(entry.path()).string() + ")";
        } else {
            files[name] = entry.is_regular_file() ? dir.Read(name) : "(not a file)";
        }
    }
    return files;
}

std::string Describe(const FolderReport& report) {
    std::string text;
    for (const Finding& finding : report.findings) {
        text += FindingText(finding) + "\n";
    }
    return text + VerdictText(report);
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
constexpr std::nullopt_t NoLine = std::nullopt;

TEST(FolderCheckTest, CleanFolderHasNoFinding) {
    TempDir dir;
    WriteCleanFolder(dir);
    FolderReport report = CheckFolder(dir.path());
    EXPECT_TRUE(report.findings.empty()) << Describe(report);
    EXPECT_EQ(report.verdict, Verdict::Ready);
}

TEST(FolderCheckTest, EachFaultGivesItsFinding) {
    struct Row {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        std::vector<Where> findings;
    };
    const std::string key = Lines(KeyWords());
    const Row rows[] = {
        // The answer key.
        {"key missing",
         [](const TempDir& d) { fs::remove(d.File("corword.txt")); },
         {{"corword.txt", NoLine, E}}},
        {"key is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("corword.txt"));
             fs::create_directory(d.File("corword.txt"));
         },
         {{"corword.txt", NoLine, E}}},
        // A file whose every read fails with EIO: the memory of this process
        // from address 0, which is never mapped.
        {"key that fails to read",
         [](const TempDir& d) {
             fs::remove(d.File("corword.txt"));
             fs::create_symlink("/proc/self/mem", d.File("corword.txt"));
         },
         {{"corword.txt", NoLine, E}}},
        {"key is empty",
         [](const TempDir& d) { d.Write("corword.txt", ""); },
         {{"corword.txt", NoLine, E}}},
        {"key of 59 lines",
         [](const TempDir& d) {
             auto words = KeyWords();
             words.pop_back();
             d.Write("corword.txt", Lines(words));
         },
         {{"corword.txt", NoLine, E}}},
        {"key of 60 lines, the last without a line end",
         [&](const TempDir& d) { d.Write("corword.txt", key.substr(0, key.size() - 2)); },
         {}},
        {"LF line ends",
         [](const TempDir& d) { d.Write("corword.txt", Lines(KeyWords(), "\n")); },
         {}},
        {"CR line ends make one long line",
         [](const TempDir& d) { d.Write("corword.txt", Lines(KeyWords(), "\r")); },
         {{"corword.txt", NoLine, E}, {"corword.txt", 1, W}}},
        {"an empty line among the 60",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(12, "")); },
         {{"corword.txt", 12, E}}},
        {"an empty line slipped in: the last word moves to line 61",
         [](const TempDir& d) {
             auto words = KeyWords();
             words.insert(words.begin() + 11, "");
             d.Write("corword.txt", Lines(words));
         },
         {{"corword.txt", 12, E}, {"corword.txt", 61, E}}},
        {"a word after line 60",
         [&](const TempDir& d) { d.Write("corword.txt", key + "EXTRA\r\n"); },
         {{"corword.txt", 61, E}}},
        {"blank lines and an end mark after line 60 are harmless",
         [&](const TempDir& d) { d.Write("corword.txt", key + "\r\n  \r\n\x1A"); },
         {}},
        {"byte-order mark",
         [&](const TempDir& d) { d.Write("corword.txt", "\xEF\xBB\xBF" + key); },
         {{"corword.txt", 1, E}}},
        {"byte-order mark before a ten-letter word",
         [](const TempDir& d) {
             d.Write("corword.txt", "\xEF\xBB\xBF" + KeyWith(1, "VERJAARDAG"));
         },
         {{"corword.txt", 1, E}}},
        {"small letters",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(5, "hond")); },
         {{"corword.txt", 5, E}}},
        {"one small letter",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(60, "HoND")); },
         {{"corword.txt", 60, E}}},
        {"trailing blank",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(7, "HOND ")); },
         {{"corword.txt", 7, E}}},
        {"blanks only",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(8, "   ")); },
         {{"corword.txt", 8, E}}},
        {"a blank past the tenth byte is never read",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(9, "VERJAARDAG ")); },
         {{"corword.txt", 9, W}}},
        {"longer than 10",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(30, "VERJAARDAGEN")); },
         {{"corword.txt", 30, W}}},
        {"UTF-8 accented letter",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(3, "CAF\xC3\x89")); },
         {{"corword.txt", 3, E}}},
        {"UTF-8 letter that starts at the tenth byte",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(3, "ABCDEFGHI\xC3\x89")); },
         {{"corword.txt", 3, E}}},
        {"UTF-8 letter past the tenth byte is never read",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(3, "ABCDEFGHIJ\xC3\x89")); },
         {{"corword.txt", 3, W}}},
        {"Windows-1252 accented letters are fine",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(3, "CAF\xC9\xC9N\xC3")); },
         {}},
        {"same word twice in one series",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(2, "W1")); },
         {{"corword.txt", 2, W}}},
        {"same word in two series is fine",
         [](const TempDir& d) { d.Write("corword.txt", KeyWith(4, "W1")); },
         {}},
        {"long words alike in their first ten bytes are the same word",
         [](const TempDir& d) {
             auto words = KeyWords();
             words[56] = "VERJAARDAGEN";
             words[59] = "VERJAARDAGSFEEST";
             d.Write("corword.txt", Lines(words));
         },
         {{"corword.txt", 57, W}, {"corword.txt", 60, W}, {"corword.txt", 60, W}}},
        {"a key in small letters is listed for ten lines, then counted",
         [](const TempDir& d) {
             auto words = KeyWords();
             for (std::string& word : words) {
                 word[0] = 'w';
             }
             d.Write("corword.txt", Lines(words));
         },
         [] {
             std::vector<Where> ten;
             for (std::int64_t line = 1; line <= 10; ++line) {
                 ten.emplace_back("corword.txt", line, E);
             }
             ten.emplace_back("corword.txt", NoLine, E);
             return ten;
         }()},

        // The participant record file.
        {"record missing",
         [](const TempDir& d) { fs::remove(d.File("vketres.txt")); },
         {{"vketres.txt", NoLine, E}}},
        {"record is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("vketres.txt"));
             fs::create_directory(d.File("vketres.txt"));
         },
         {{"vketres.txt", NoLine, E}}},
        {"record empty",
         [](const TempDir& d) { d.Write("vketres.txt", ""); },
         {{"vketres.txt", NoLine, E}}},
        {"record of empty lines",
         [](const TempDir& d) { d.Write("vketres.txt", "\r\n\r\n"); },
         {{"vketres.txt", NoLine, E}}},
        {"record that is only a Ctrl-Z reads as empty",
         [](const TempDir& d) { d.Write("vketres.txt", "\x1A\r\nP023\r\n"); },
         {{"vketres.txt", NoLine, E}}},
        {"record already saved",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + Scores); },
         {{"vketres.txt", 5, E}}},
        {"record already saved, then an empty line",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + Scores + "\r\n"); },
         {{"vketres.txt", 5, E}}},
        {"record saved with an empty record",
         [&](const TempDir& d) { d.Write("vketres.txt", Scores); },
         {{"vketres.txt", 1, E}}},
        {"six numbers that cannot be scores",
         // The block scores do not add up to the span score.
         [](const TempDir& d) { d.Write("vketres.txt", "17\r\n23\r\n1\r\n2\r\n3\r\n4\r\n"); },
         {{"vketres.txt", NoLine, W}}},
        {"a comma inside a line",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16,12,2024\r\n"); },
         {{"vketres.txt", 4, E}, {"vketres.txt", NoLine, W}}},
        {"a record with an item more than the table's lines",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + "rechts\r\n"); },
         {{"vketres.txt", NoLine, W}}},

        // The results table.
        {"table missing",
         [](const TempDir& d) { fs::remove(d.File("ketres.txt")); },
         {{"ketres.txt", NoLine, E}}},
        {"table is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("ketres.txt"));
             fs::create_directory(d.File("ketres.txt"));
         },
         {{"ketres.txt", NoLine, E}}},
        {"table empty", [](const TempDir& d) { d.Write("ketres.txt", ""); }, {}},
        {"table's last line without a line break",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + TableLine.substr(0, TableLine.size() - 2));
         },
         {{"ketres.txt", 2, E}}},
        {"table ending in a Ctrl-Z",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + "\x1A"); },
         {{"ketres.txt", 3, E}, {"ketres.txt", 3, W}}},
        {"rows of different length",
         [&](const TempDir& d) {
             d.Write("ketres.txt",
                     TableLine + "P022,20,V,13/12/2024,55,50,41,14,15,12,1,2,\r\n" + TableLine);
         },
         {{"ketres.txt", 2, W}}},
        {"an empty line in the table",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n" + TableLine); },
         {{"ketres.txt", 2, W}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.spoil(dir);
        const auto before = Snapshot(dir);
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), row.findings) << Describe(report);
        bool anyError = std::any_of(row.findings.begin(), row.findings.end(),
                                    [](const Where& w) { return std::get<2>(w) == E; });
        EXPECT_EQ(report.verdict, anyError ? Verdict::NotReady : Verdict::Ready);
        for (const Finding& finding : report.findings) {
            EXPECT_FALSE(finding.what.empty());
            EXPECT_FALSE(finding.mend.empty());
        }
        EXPECT_EQ(Snapshot(dir), before) << "the check changed the folder";
    }
}

// Each of the three names taken by something the program cannot read as a
// file. A check that read or waited on one would never return.
TEST(FolderCheckTest, SomethingOtherThanAFileIsAFindingAndNoWait) {
    enum class Kind { Fifo, LinkToDevice, Socket };
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        for (Kind kind : {Kind::Fifo, Kind::LinkToDevice, Kind::Socket}) {
            SCOPED_TRACE(std::string(name) + " as kind " + std::to_string(static_cast<int>(kind)));
            TempDir dir;
            WriteCleanFolder(dir);
            const std::string path = dir.File(name);
            fs::remove(path);
            int socketFd = -1;
            switch (kind) {
                case Kind::Fifo:
                    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
                    break;
                case Kind::LinkToDevice:
                    fs::create_symlink("/dev/zero", path);
                    break;
                case Kind::Socket: {
                    socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
                    ASSERT_GE(socketFd, 0);
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    ASSERT_LT(path.size(), sizeof(address.sun_path));
                    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
                    ASSERT_EQ(
                        bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
                    break;
                }
            }
            FolderReport report = CheckFolder(dir.path());
            EXPECT_EQ(Places(report), (std::vector<Where>{{name, NoLine, E}})) << Describe(report);
            if (socketFd >= 0) {
                close(socketFd);
            }
        }
    }
}

// A lock taken the way the program takes it, through an open of its own.
class HeldLock {
  public:
    HeldLock(const std::string& path, short type) {
        fd_ = open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        if (fd_ < 0 || fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
            ADD_FAILURE() << "could not take the lock on " << path;
        }
    }
    ~HeldLock() { close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_ = -1;
};

TEST(FolderCheckTest, LockHeldByAnotherOpen) {
    struct Row {
        const char* file;
        short type;
        bool saveFails;  // the program's own lock would be refused
    };
    const Row rows[] = {
        {"ketres.txt", F_WRLCK, true},
        {"ketres.txt", F_RDLCK, true},  // a reader keeps out the program's append
        {"vketres.txt", F_WRLCK, true},
        {"vketres.txt", F_RDLCK, true},
        {"corword.txt", F_WRLCK, true},
        {"corword.txt", F_RDLCK, false},  // readers share
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.type == F_WRLCK ? " exclusive" : " shared"));
        TempDir dir;
        WriteCleanFolder(dir);
        HeldLock lock(dir.File(row.file), row.type);
        FolderReport report = CheckFolder(dir.path());
        std::vector<Where> expected;
        if (row.saveFails) {
            expected.emplace_back(row.file, NoLine, E);
        }
        EXPECT_EQ(Places(report), expected) << Describe(report);
        // The program's own open shows what the check foretold.
        bool refused = false;
        try {
            if (std::string(row.file) == "corword.txt") {
                ReadFile file(dir.File(row.file));
            } else {
                AppendFile file(dir.File(row.file));
            }
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_EQ(refused, row.saveFails);
    }
}

// Runs f as a user who owns none of the folder's files; returns its exit status.
int AsNobody(const std::function<int()>& f) {
    pid_t child = fork();
    if (child == 0) {
        int status = 3;
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            status = f();
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rights are the one fault that root cannot be shown: root reads and writes
// any file. So when the tests run as root, the check runs as nobody.
TEST(FolderCheckTest, FileWithoutTheRightsTheSaveNeeds) {
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto everyone =
        readable | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    struct Row {
        const char* name;
        const char* file;
        fs::perms perms;
    };
    const Row rows[] = {
        {"results table read-only", "ketres.txt", readable},
        {"record read-only", "vketres.txt", readable},
        {"key unreadable", "corword.txt", fs::perms::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        fs::permissions(dir.File("corword.txt"), readable);
        fs::permissions(dir.File("vketres.txt"), everyone);
        fs::permissions(dir.File("ketres.txt"), everyone);
        fs::permissions(dir.File(row.file), row.perms);
        const std::vector<Where> expected = {{row.file, NoLine, E}};
        if (geteuid() != 0) {
            FolderReport report = CheckFolder(dir.path());
            EXPECT_EQ(Places(report), expected) << Describe(report);
            continue;
        }
        int status = AsNobody([&] {
            FolderReport report = CheckFolder(dir.path());
            if (Places(report) == expected) {
                return 0;
            }
            std::fprintf(stderr, "%s\n", Describe(report).c_str());
            return 1;
        });
        EXPECT_EQ(status, 0) << "3: could not become nobody; 1: other findings";
    }
}

struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun RunCheck(const std::string& command) {
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "popen failed";
        return run;
    }
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        run.output.append(buf, got);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string LastLine(const std::string& output) {
    std::string text = output.substr(0, output.find_last_not_of('\n') + 1);
    return text.substr(text.find_last_of('\n') + 1);
}

TEST(CheckProgramTest, ExitStatusAndLastLine) {
    TempDir clean;
    WriteCleanFolder(clean);
    TempDir spoiled;
    WriteCleanFolder(spoiled);
    spoiled.Write("corword.txt", "\xEF\xBB\xBF" + Lines(KeyWords()));
    TempDir warned;
    WriteCleanFolder(warned);
    warned.Write("corword.txt", KeyWith(2, "W1"));
    const std::string binary = CHECK_BINARY;
    struct Row {
        const char* name;
        std::string command;
        int status;
        std::string lastLineStart;
    };
    const Row rows[] = {
        {"ready", binary + " " + clean.path(), 0, "Ready:"},
        {"ready with a warning", binary + " " + warned.path(), 0, "Ready, with 1 warning"},
        {"not ready", binary + " " + spoiled.path(), 1, "NOT READY: mend 1 error"},
        {"the current folder by default", "cd " + clean.path() + " && " + binary, 0, "Ready:"},
        {"folder missing", binary + " " + clean.File("nothing"), 2, "Could not look:"},
        {"a file given as the folder", binary + " " + clean.File("ketres.txt"), 2,
         "Could not look:"},
        {"two folders", binary + " " + clean.path() + " " + clean.path() + " 2>&1", 2, "Exit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CheckRun run = RunCheck(row.command);
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_TRUE(LastLine(run.output).starts_with(row.lastLineStart)) << run.output;
    }
    CheckRun spoiledRun = RunCheck(binary + " " + spoiled.path());
    EXPECT_TRUE(spoiledRun.output.starts_with("corword.txt line 1: error: ")) << spoiledRun.output;
}

TEST(FolderCheckTest, ExamplesFolderIsReady) {
    TempDir dir;
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        fs::copy_file(fs::path(EXAMPLES_FOLDER) / name, dir.File(name));
    }
    FolderReport report = CheckFolder(dir.path());
    EXPECT_TRUE(report.findings.empty()) << Describe(report);
    EXPECT_EQ(report.verdict, Verdict::Ready);
}

}  // namespace
}  // namespace woordreeks
