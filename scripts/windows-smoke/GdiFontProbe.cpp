// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows (or Wine) hands out for the faces the windows ask for, seen
// through GDI, as Qt's Windows font database sees it: whether each face is
// installed and of which kind, which face a request for it at each size
// gets, and which capitals that face draws blank or too faint to see. Runs without Qt.
//
//   gdi_font_probe.exe     prints one line per face and size

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Installed {
    std::wstring face;
    DWORD type = 0;
    bool found = false;
};

int CALLBACK Remember(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* wanted = reinterpret_cast<Installed*>(data);
    if (wanted->face == font->lfFaceName) {
        wanted->found = true;
        wanted->type = type;
    }
    return 1;
}

const char* KindOf(DWORD type) {
    if ((type & TRUETYPE_FONTTYPE) != 0) {
        return "TrueType";
    }
    if ((type & RASTER_FONTTYPE) != 0) {
        return "bitmap";
    }
    return "vector";
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

// The capitals drawn alone, black on white: those that leave no mark at all
// ("blank"), and those whose darkest pixel is lighter than mid-grey, which
// read as missing on the screen ("faint").
struct Marks {
    std::string blank;
    std::string faint;
};

Marks CapitalMarks(HDC dc, int pixels) {
    const int side = pixels * 3;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Marks marks;
    for (wchar_t c = L'A'; c <= L'Z'; ++c) {
        RECT all{0, 0, side, side};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, pixels, pixels / 2, &c, 1);
        GdiFlush();
        const auto* pixel = static_cast<const DWORD*>(bits);
        DWORD darkest = 255;
        for (int i = 0; i < side * side; ++i) {
            darkest = std::min(darkest, pixel[i] & 0xff);
        }
        if (darkest >= 250) {
            marks.blank += static_cast<char>(c);
        } else if (darkest >= 128) {
            marks.faint += static_cast<char>(c);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    return marks;
}

}  // namespace

int main() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const std::vector<std::wstring> faces = {
        L"MS Sans Serif", L"Liberation Sans", L"Times New Roman", L"Liberation Serif",
        L"Tahoma",        L"Arial",           L"DejaVu Sans"};
    for (const std::wstring& face : faces) {
        Installed wanted{face};
        LOGFONTW query{};
        query.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc, &query, Remember, reinterpret_cast<LPARAM>(&wanted), 0);
        std::printf("%s: %s\n", Narrow(face).c_str(),
                    wanted.found ? KindOf(wanted.type) : "not installed");
        for (int pixels : {11, 13, 15, 16}) {
            HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
            HGDIOBJ old = SelectObject(dc, font);
            wchar_t got[LF_FACESIZE] = {};
            GetTextFaceW(dc, LF_FACESIZE, got);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            const Marks marks = CapitalMarks(dc, pixels);
            std::printf(
                "  %2d px -> %s (%ld px high, %s), blank: %s, faint: %s\n", pixels,
                Narrow(got).c_str(), metrics.tmHeight,
                (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0 ? "TrueType" : "not TrueType",
                marks.blank.empty() ? "none" : marks.blank.c_str(),
                marks.faint.empty() ? "none" : marks.faint.c_str());
            SelectObject(dc, old);
            DeleteObject(font);
        }
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
