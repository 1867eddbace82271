// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/windows/OwnConsole.h"

#include <vector>

namespace woordreeks::testing {
namespace {

constexpr DWORD StandardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

HANDLE OpenConsoleDevice(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

OwnConsole::OwnConsole() {
    for (int i = 0; i < 3; ++i) {
        saved_[i] = ::GetStdHandle(StandardHandles[i]);
    }
    // A test run from a console would otherwise share it. As below, the
    // standard handles are kept from Wine's FreeConsole.
    for (DWORD which : StandardHandles) {
        ::SetStdHandle(which, nullptr);
    }
    ::FreeConsole();
    if (!::AllocConsole()) {
        return;
    }
    output_ = OpenConsoleDevice(L"CONOUT$");
    input_ = OpenConsoleDevice(L"CONIN$");
    ::SetStdHandle(STD_INPUT_HANDLE, input_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output_);
    ::SetStdHandle(STD_ERROR_HANDLE, output_);
}

OwnConsole::~OwnConsole() {
    // Wine's FreeConsole closes whatever the standard handles are then, if
    // AllocConsole set them: none of them must be the test's own of before.
    for (DWORD which : StandardHandles) {
        ::SetStdHandle(which, nullptr);
    }
    ::FreeConsole();
    for (HANDLE handle : {output_, input_}) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
    for (int i = 0; i < 3; ++i) {
        ::SetStdHandle(StandardHandles[i], saved_[i]);
    }
}

std::wstring OwnConsole::Screen() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) {
        return {};
    }
    const DWORD cells =
        static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
    std::wstring text(cells, L'\0');
    DWORD read = 0;
    if (!::ReadConsoleOutputCharacterW(output_, text.data(), cells, COORD{0, 0}, &read)) {
        return {};
    }
    text.resize(read);
    return text;
}

void OwnConsole::Type(std::wstring_view keys) const {
    std::vector<INPUT_RECORD> records;
    for (wchar_t key : keys) {
        for (BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent.bKeyDown = down;
            record.Event.KeyEvent.wRepeatCount = 1;
            record.Event.KeyEvent.wVirtualKeyCode =
                key == L'\r' ? VK_RETURN : static_cast<WORD>(::VkKeyScanW(key) & 0xFF);
            record.Event.KeyEvent.uChar.UnicodeChar = key;
            records.push_back(record);
        }
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written);
}

DWORD OwnConsole::PendingKeys() const {
    DWORD events = 0;
    if (!::GetNumberOfConsoleInputEvents(input_, &events) || events == 0) {
        return 0;
    }
    std::vector<INPUT_RECORD> records(events);
    DWORD peeked = 0;
    ::PeekConsoleInputW(input_, records.data(), events, &peeked);
    DWORD keys = 0;
    for (DWORD i = 0; i < peeked; ++i) {
        keys += records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown ? 1U : 0U;
    }
    return keys;
}

}  // namespace woordreeks::testing
