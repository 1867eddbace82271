// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/ConsoleWrap.h"
#include "support/TempDir.h"
#include "support/WorkingFolderGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WorkingFolderGuard;

TEST(PosixConsoleTest, AnOrdinaryWorkingFolderIsNamed) {
    const WorkingFolderGuard guard;
    TempDir dir;
    fs::current_path(dir.path());
    const StartFolder start = CurrentStartFolder();
    EXPECT_TRUE(fs::equivalent(start.path, dir.path())) << start.path;
    EXPECT_FALSE(start.substituted);
    EXPECT_EQ(start.error, EntryError::None);
}

// Removed after the shell entered it: the system can no longer name it, but
// the shell's name for it says which it was.
TEST(PosixConsoleTest, AWorkingFolderRemovedAfterItWasEntered) {
    const WorkingFolderGuard guard;
    TempDir dir;
    const std::string gone = dir.path() + "/proef 3";
    fs::create_directory(gone);
    fs::current_path(gone);
    ::setenv("PWD", gone.c_str(), 1);
    fs::remove(gone);
    const StartFolder start = CurrentStartFolder();
    EXPECT_EQ(start.path, "");
    EXPECT_EQ(start.intended, gone);
    EXPECT_EQ(start.error, EntryError::Missing);
    // Without the shell's name it is still known to be gone.
    ::unsetenv("PWD");
    EXPECT_EQ(CurrentStartFolder().intended, "");
    EXPECT_EQ(CurrentStartFolder().error, EntryError::Missing);
}

// A pseudo-terminal of the given width, raw, so that what is written to its
// terminal side arrives at its other side byte for byte.
class Terminal {
  public:
    explicit Terminal(unsigned short columns) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            return;
        }
        terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        termios mode{};
        ::tcgetattr(terminal_, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(terminal_, TCSANOW, &mode);
        const winsize size{24, columns, 0, 0};
        ::ioctl(terminal_, TIOCSWINSZ, &size);
    }
    ~Terminal() {
        for (int fd : {terminal_, master_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool Made() const { return terminal_ >= 0; }
    int TerminalSide() const { return terminal_; }

    // What arrived, up to and with its lines-th line end; a wait for more
    // is bounded, so that a line that never comes fails rather than hangs.
    std::string Lines(std::size_t lines) const {
        std::string got;
        while (static_cast<std::size_t>(std::count(got.begin(), got.end(), '\n')) < lines) {
            pollfd ready{master_, POLLIN, 0};
            char buf[512];
            ssize_t n = 0;
            if (::poll(&ready, 1, 10000) != 1 || (n = ::read(master_, buf, sizeof buf)) <= 0) {
                break;
            }
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int master_ = -1;
    int terminal_ = -1;
};

// Standard output sent to fd while the object lives.
class StandardOutputTo {
  public:
    explicit StandardOutputTo(int fd) : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        ::dup2(fd, STDOUT_FILENO);
    }
    ~StandardOutputTo() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    StandardOutputTo(const StandardOutputTo&) = delete;
    StandardOutputTo& operator=(const StandardOutputTo&) = delete;

  private:
    int saved_;
};

const std::string LongLine =
    "ketres.txt line 3: error: the line holds 5 fields where the others hold 8, so the table "
    "would no longer read as one. To fix: (cd -- '/home/lab/proef 3' && cp ketres.txt "
    "ketres.bak)";

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A terminal gets the lines broken, at its own width.
TEST(PosixConsoleTest, LinesAreBrokenToTheWidthOfATerminal) {
    for (const unsigned short columns :
         {static_cast<unsigned short>(40), static_cast<unsigned short>(72)}) {
        SCOPED_TRACE(columns);
        const Terminal terminal(columns);
        if (!terminal.Made()) {
            // A build chroot may have no /dev/pts mounted.
            GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
        }
        int seen = 0;
        {
            const StandardOutputTo redirected(terminal.TerminalSide());
            seen = ConsoleColumns(Stream::Out);
            WriteLine(Stream::Out, LongLine);
        }
        EXPECT_EQ(seen, columns);
        const std::vector<std::string> expected = WrapForConsole(LongLine, columns);
        ASSERT_GT(expected.size(), 1U);
        EXPECT_EQ(terminal.Lines(expected.size()), Joined(expected));
    }
}

// A pipe or a file gets the lines as they are, for whatever reads them.
TEST(PosixConsoleTest, APipeGetsEachLineWhole) {
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    int seen = -1;
    {
        const StandardOutputTo redirected(pipeEnds[1]);
        seen = ConsoleColumns(Stream::Out);
        WriteLine(Stream::Out, LongLine);
    }
    ::close(pipeEnds[1]);
    std::string piped;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buf, sizeof buf)) > 0;) {
        piped.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(piped, LongLine + "\n");
}

}  // namespace
}  // namespace woordreeks
