// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/ConsoleWrap.h"
#include "platform/windows/Win32.h"

#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>

namespace woordreeks {
namespace {

// WriteConsoleW takes a limited buffer on older systems; this is well inside.
constexpr std::size_t ConsoleChunk = 8192;

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

void WriteToConsole(HANDLE console, const std::wstring& text) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t count = std::min(ConsoleChunk, text.size() - start);
        // A character outside the basic plane stays whole in one write.
        if (start + count < text.size() && IS_HIGH_SURROGATE(text[start + count - 1])) {
            --count;
        }
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + start, static_cast<DWORD>(count), &written,
                             nullptr) ||
            written == 0) {
            return;
        }
        start += written;
    }
}

void WriteToFile(HANDLE file, const std::string& bytes) {
    for (std::size_t start = 0; start < bytes.size();) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + start, static_cast<DWORD>(bytes.size() - start),
                         &written, nullptr) ||
            written == 0) {
            return;
        }
        start += written;
    }
}

// A folder named by a system call that fills a buffer of UTF-16 characters
// and returns the length it needs when the buffer is too small; empty on
// failure.
template <typename Call>
std::wstring Filled(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = call(text.data(), static_cast<DWORD>(text.size()));
        if (size == 0) {
            return {};
        }
        if (size < text.size()) {
            text.resize(size);
            return text;
        }
        text.resize(size);
    }
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
    // A drive's root keeps its backslash: "C:" alone is that drive's working
    // folder, not its root.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    return path;
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    const std::wstring left = WithoutTrailingSeparator(a);
    const std::wstring right = WithoutTrailingSeparator(b);
    return !left.empty() &&
           ::CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                  static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// The "Start in" folder of a shortcut (.lnk), with its variables expanded;
// empty when the shortcut cannot be read or names none.
std::wstring ShortcutWorkingFolder(const wchar_t* shortcut) {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring folder;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t stored[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(shortcut, STGM_READ)) &&
                SUCCEEDED(link->GetWorkingDirectory(stored, MAX_PATH))) {
                // The size it returns counts the terminating zero.
                const DWORD needed = ::ExpandEnvironmentStringsW(stored, nullptr, 0);
                folder.resize(needed);
                if (needed == 0 ||
                    ::ExpandEnvironmentStringsW(stored, folder.data(), needed) != needed) {
                    folder.clear();
                } else {
                    folder.pop_back();
                }
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) {
        ::CoUninitialize();
    }
    return folder;
}

// Why a folder cannot be entered, found out by looking at it as Windows
// does when it starts a program there.
void ProbeEntry(const std::wstring& folder, StartFolder& out) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    DWORD error = ERROR_SUCCESS;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = ::GetLastError();
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        out.error = EntryError::NotAFolder;
        return;
    } else {
        // Entering takes the right to list it.
        HANDLE handle = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return;
        }
        error = ::GetLastError();
    }
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            out.error = EntryError::Missing;
            break;
        case ERROR_ACCESS_DENIED:
            out.error = EntryError::Denied;
            break;
        case ERROR_DIRECTORY:
            out.error = EntryError::NotAFolder;
            break;
        default:
            out.error = EntryError::Other;
            out.code = static_cast<int>(error);
            break;
    }
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Out of memory: the ANSI arguments are better than none.
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::Utf8(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

// The C runtime's puts would hand the console the UTF-8 bytes to show in its
// own code page: "café" became "cafÃ©".
void WriteLine(Stream stream, std::string_view utf8) {
    HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    if (const int columns = ConsoleColumns(stream); columns > 0) {
        std::wstring text;
        for (const std::string& line : WrapForConsole(utf8, columns)) {
            text += win32::Wide(line) + L"\r\n";
        }
        WriteToConsole(handle, text);
    } else if (IsConsole(handle)) {
        WriteToConsole(handle, win32::Wide(std::string(utf8)) + L"\r\n");
    } else {
        WriteToFile(handle, std::string(utf8) + "\r\n");
    }
}

// A console breaks a line where its screen buffer's row ends, which is
// wider than the window only where the user made it so.
int ConsoleColumns(Stream stream) {
    HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!IsConsole(handle) || !::GetConsoleScreenBufferInfo(handle, &info)) {
        return 0;
    }
    return info.dwSize.X;
}

ConsoleState CurrentConsoleState() {
    ConsoleState state;
    // With a list too short for them all it still returns how many there are.
    DWORD first = 0;
    state.processes = static_cast<int>(::GetConsoleProcessList(&first, 1));
    state.outputOnIt = IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
    return state;
}

void WaitForEnter() {
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        return;
    }
    const bool console = IsConsole(input);
    for (;;) {
        wchar_t characters[64];
        char bytes[1];
        DWORD got = 0;
        const BOOL read = console ? ::ReadConsoleW(input, characters, 64, &got, nullptr)
                                  : ::ReadFile(input, bytes, 1, &got, nullptr);
        if (!read || got == 0) {
            return;
        }
        if (console ? std::find(characters, characters + got, L'\r') != characters + got
                    : bytes[0] == '\n') {
            return;
        }
    }
}

StartFolder CurrentStartFolder() {
    StartFolder folder;
    const std::wstring current =
        Filled([](wchar_t* buf, DWORD size) { return ::GetCurrentDirectoryW(size, buf); });
    folder.path = win32::Utf8(WithoutTrailingSeparator(current).c_str());
    const std::wstring windows =
        Filled([](wchar_t* buf, DWORD size) { return ::GetWindowsDirectoryW(buf, size); });
    const std::wstring system =
        Filled([](wchar_t* buf, DWORD size) { return ::GetSystemDirectoryW(buf, size); });
    folder.substituted = SameFolder(current, windows) || SameFolder(current, system);
    if (!folder.substituted) {
        return folder;
    }
    // Explorer names the shortcut it started the program from.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_TITLEISLINKNAME) == 0 || startup.lpTitle == nullptr) {
        return folder;
    }
    const std::wstring intended = ShortcutWorkingFolder(startup.lpTitle);
    if (intended.empty() || SameFolder(intended, current)) {
        return folder;
    }
    folder.intended = win32::Utf8(intended.c_str());
    ProbeEntry(intended, folder);
    return folder;
}

std::string AbsolutePath(const std::string& path) {
    const std::wstring wide = win32::Wide(path.empty() ? "." : path);
    const std::wstring full = Filled([&wide](wchar_t* buf, DWORD size) {
        return ::GetFullPathNameW(wide.c_str(), size, buf, nullptr);
    });
    return full.empty() ? path : win32::Utf8(full.c_str());
}

std::string ContainingFolder(const std::string& path) {
    const std::wstring full = win32::Wide(AbsolutePath(path));
    const std::size_t separator = full.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return ".";
    }
    // "C:\file" is held by "C:\", not by "C:".
    const std::size_t keep = separator == 2 && full[1] == L':' ? 3 : separator;
    return win32::Utf8(full.substr(0, keep).c_str());
}

}  // namespace woordreeks
