// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/ConsoleWrap.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace woordreeks {
namespace {

// The working folder's path, or nothing with errno set.
bool WorkingFolder(std::string& path) {
    std::string buf(256, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) {
            return false;
        }
        buf.resize(buf.size() * 2);
    }
    path = buf.c_str();
    return true;
}

EntryError FromErrno(int error) {
    switch (error) {
        case ENOENT:
            return EntryError::Missing;
        case EACCES:
            return EntryError::Denied;
        case ENOTDIR:
            return EntryError::NotAFolder;
        default:
            return EntryError::Other;
    }
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

// A terminal shows the bytes it gets, and UTF-8 is what it expects.
void WriteLine(Stream stream, std::string_view utf8) {
    std::FILE* file = stream == Stream::Out ? stdout : stderr;
    const int columns = ConsoleColumns(stream);
    const std::vector<std::string> lines =
        columns > 0 ? WrapForConsole(utf8, columns) : std::vector<std::string>{std::string(utf8)};
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
    // Each line at once, so that the two streams keep their order when they
    // share a pipe.
    std::fflush(file);
}

int ConsoleColumns(Stream stream) {
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    winsize size{};
    if (::isatty(fd) != 1 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

// A terminal outlives the programs that run in it.
ConsoleState CurrentConsoleState() {
    return {};
}

void WaitForEnter() {
    for (int c = 0; c != '\n' && c != EOF;) {
        c = std::getchar();
    }
}

StartFolder CurrentStartFolder() {
    StartFolder folder;
    if (WorkingFolder(folder.path)) {
        return folder;
    }
    // The folder is gone (or, on some systems, a folder above it may not be
    // read); the shell still has the name it entered.
    folder.error = FromErrno(errno);
    folder.code = errno;
    const char* shell = std::getenv("PWD");
    if (shell != nullptr && shell[0] == '/') {
        folder.intended = shell;
    }
    return folder;
}

std::string AbsolutePath(const std::string& path) {
    std::string base;
    if (!path.starts_with('/') && !WorkingFolder(base)) {
        return path;
    }
    // Only "." steps and doubled slashes go; a ".." stays, since it leads
    // through a link differently than the name before it suggests.
    std::string absolute;
    const std::string whole = base + "/" + path;
    for (std::size_t start = 0; start < whole.size();) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) {
            end = whole.size();
        }
        const std::string_view step(whole.data() + start, end - start);
        if (!step.empty() && step != ".") {
            absolute += '/';
            absolute += step;
        }
        start = end + 1;
    }
    return absolute.empty() ? "/" : absolute;
}

std::string ContainingFolder(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    const std::size_t slash = absolute.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : absolute.substr(0, slash);
}

}  // namespace woordreeks
