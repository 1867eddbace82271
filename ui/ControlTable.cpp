// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlTable.h"

#include "ui/AccessibleRole.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QWidget>
#include <QtGlobal>

namespace woordreeks {
namespace {

void SetUpCommon(QWidget& control, const char* name, const ControlLook& look) {
    control.setObjectName(QString::fromUtf8(name));
    control.setGeometry(look.rect);
    if (look.font.pixels > 0) {
        control.setFont(look.font.face == Face::Serif ? SerifFont(look.font.pixels, look.font.bold)
                                                      : SansFont(look.font.pixels, look.font.bold));
    }
    if (look.accessibleName != nullptr) {
        control.setAccessibleName(QString::fromUtf8(look.accessibleName));
    }
    if (!look.visible) {
        control.hide();
    }
}

void SetTextColour(QWidget& control, QPalette::ColorRole role, TextColour colour) {
    if (colour == TextColour::Desktop) {
        return;
    }
    QPalette palette = control.palette();
    palette.setColor(role,
                     colour == TextColour::PureYellow ? QColor(255, 255, 0) : QColor(255, 0, 0));
    control.setPalette(palette);
    // Without an explicit role a control would take its foreground from the
    // window's button-face background role and draw in button-text colour.
    control.setForegroundRole(role);
}

// Paints a list's lines without the tint that some styles (Windows Vista's)
// give the line under the mouse: on a list of fixed lines it looks like a
// selection, and a line is to look selected only where it was clicked.
class UntintedLineDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem untinted(option);
        untinted.state &= ~QStyle::State_MouseOver;
        QStyledItemDelegate::paint(painter, untinted, index);
    }
};

}  // namespace

void SetUpControl(QLabel& label, const char* name, const ControlLook& look) {
    SetUpCommon(label, name, look);
    label.setText(QString::fromUtf8(look.text));
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(label, QPalette::WindowText, look.colour);
    label.adjustSize();
}

void SetUpControl(QPushButton& button, const char* name, const ControlLook& look) {
    SetUpCommon(button, name, look);
    const QString text = QString::fromUtf8(look.text);
    button.setText(text);
    if (look.accessibleName == nullptr) {
        button.setAccessibleName(text);
    }
    SetTextColour(button, QPalette::ButtonText, look.colour);
}

void SetUpControl(QListWidget& list, const char* name, const ControlLook& look) {
    SetUpCommon(list, name, look);
    list.setItemDelegate(new UntintedLineDelegate(&list));
    list.setFocusPolicy(Qt::ClickFocus);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSortingEnabled(false);
    list.setWordWrap(false);
    list.setTextElideMode(Qt::ElideNone);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setUniformItemSizes(true);
    list.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (look.lines == nullptr) {
        return;
    }
    if (look.lines->background == ListBackground::ThreeDLight) {
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
        palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
        list.setPalette(palette);
    }
    // Every line as wide as the list shows, so that a long line is clipped at its
    // edge, and as high as the pitch, whatever the face's own line height.
    const QSize lineSize(look.rect.width() - 2 * list.frameWidth(), look.lines->pitch);
    for (const char* text : look.lines->lines) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), &list);
        item->setSizeHint(lineSize);
    }
}

void SetUpControl(QFrame& frame, const char* name, const ControlLook& look) {
    // A group of controls, not a window of its own; set before the name,
    // whose change makes Qt create the interface.
    SetAccessibleRole(frame, QAccessible::Grouping);
    SetUpCommon(frame, name, look);
    frame.setFrameShape(QFrame::NoFrame);
    frame.setBackgroundRole(QPalette::Button);
    frame.setAutoFillBackground(true);
}

namespace detail {

void FailTwoRowsForOneMember(const char* name) {
    qFatal("control table: the row %s fills a member that an earlier row filled", name);
}

}  // namespace detail

}  // namespace woordreeks
