// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <span>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// A window's fixed-pixel controls as the rows of one table, created and
// placed by one loop. Each row names the window's member that it fills
// (StoreIn<&Window::member_>); the member's type is the kind of control that the
// row makes, so a row can only fill a member of its own kind, and a second
// row for the same member stops the program as the window is built.
namespace woordreeks {

enum class Face { Sans, Serif };

// A face at a character height in pixels; a height of 0 keeps the window's
// own font.
struct ControlFont {
    Face face = Face::Sans;
    int pixels = 0;
    bool bold = false;
};

// Text colours besides the desktop's own.
enum class TextColour { Desktop, PureYellow, PureRed };

// The background of a list of fixed lines, behind window-text: the desktop's
// window colour, or its 3-D light colour (Windows's COLOR_3DLIGHT, which Qt
// calls Midlight; Qt's Light is the 3-D highlight, white on most desktops).
enum class ListBackground { Window, ThreeDLight };

// The lines of a list, each a fixed distance (pitch) below the one before.
struct TextLines {
    std::span<const char* const> lines;
    int pitch = 0;
    ListBackground background = ListBackground::Window;
};

// How a row's control looks, whatever its kind; each kind reads the fields
// that concern it.
struct ControlLook {
    QRect rect;                  // a label keeps only the top-left and sizes to its text
    const char* text = nullptr;  // the caption of a label or a button
    ControlFont font = {};
    bool visible = true;
    TextColour colour = TextColour::Desktop;
    const char* accessibleName = nullptr;  // a button's is its caption
    const TextLines* lines = nullptr;      // a list's lines
};

template <typename Window>
struct ControlRow;

template <typename Window>
using CreateControl = QWidget* (*)(Window& window, QWidget* parent, const ControlRow<Window>& row);

template <typename Window>
struct ControlRow {
    const char* name;              // the objectName
    CreateControl<Window> create;  // StoreIn<&Window::member_>
    ControlLook look;
};

// Each kind's set-up from a row. Exposed for StoreIn; call CreateControls.
void SetUpControl(QLabel& label, const char* name, const ControlLook& look);
void SetUpControl(QPushButton& button, const char* name, const ControlLook& look);
void SetUpControl(QListWidget& list, const char* name, const ControlLook& look);
void SetUpControl(QFrame& frame, const char* name, const ControlLook& look);

namespace detail {

template <typename Member>
struct MemberOf;
template <typename Window, typename Control>
struct MemberOf<Control * Window::*> {
    using WindowType = Window;
    using ControlType = Control;
};

[[noreturn]] void FailTwoRowsForOneMember(const char* name);

}  // namespace detail

// A row's creation function: makes the member's kind of control as a child
// of parent, sets it up from the row and stores it in the member.
template <auto member>
QWidget* StoreIn(typename detail::MemberOf<decltype(member)>::WindowType& window, QWidget* parent,
                 const ControlRow<typename detail::MemberOf<decltype(member)>::WindowType>& row) {
    using Control = typename detail::MemberOf<decltype(member)>::ControlType;
    if (window.*member != nullptr) {
        detail::FailTwoRowsForOneMember(row.name);
    }
    auto* control = new Control(parent);
    SetUpControl(*control, row.name, row.look);
    window.*member = control;
    return control;
}

// Creates the control of every row on parent, in table order, and fills the
// members that the rows name.
template <typename Window>
void CreateControls(Window& window, QWidget* parent, std::span<const ControlRow<Window>> rows) {
    for (const ControlRow<Window>& row : rows) {
        row.create(window, parent, row);
    }
}

}  // namespace woordreeks
