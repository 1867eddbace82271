#include "ui/ControlTable.h"

#include "ui/Fonts.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace woordreeks {
namespace {

void SetUpCommon(QWidget& control, const char* name, const ControlSpec& spec) {
    control.setObjectName(QString::fromUtf8(name));
    control.setGeometry(spec.rect);
    if (spec.font.pixels > 0) {
        control.setFont(spec.font.face == Face::Serif ? SerifFont(spec.font.pixels, spec.font.bold)
                                                      : SansFont(spec.font.pixels, spec.font.bold));
    }
    if (spec.accessibleName != nullptr) {
        control.setAccessibleName(QString::fromUtf8(spec.accessibleName));
    }
    if (!spec.visible) {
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

}  // namespace

void SetUpControl(QLabel& label, const char* name, const ControlSpec& spec) {
    SetUpCommon(label, name, spec);
    label.setText(QString::fromUtf8(spec.text));
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(label, QPalette::WindowText, spec.colour);
    label.adjustSize();
}

void SetUpControl(QPushButton& button, const char* name, const ControlSpec& spec) {
    SetUpCommon(button, name, spec);
    const QString text = QString::fromUtf8(spec.text);
    button.setText(text);
    if (spec.accessibleName == nullptr) {
        button.setAccessibleName(text);
    }
    SetTextColour(button, QPalette::ButtonText, spec.colour);
}

void SetUpControl(QListWidget& list, const char* name, const ControlSpec& spec) {
    SetUpCommon(list, name, spec);
    list.setFocusPolicy(Qt::ClickFocus);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSortingEnabled(false);
    list.setWordWrap(false);
    list.setTextElideMode(Qt::ElideNone);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setUniformItemSizes(true);
    list.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (spec.lines == nullptr) {
        return;
    }
    if (spec.lines->background == ListBackground::Light) {
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Light));
        palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
        list.setPalette(palette);
    }
    // Every line as wide as the list shows, so that a long line is cut at its
    // edge, and as high as the pitch, whatever the face's own line height.
    const QSize lineSize(spec.rect.width() - 2 * list.frameWidth(), spec.lines->pitch);
    for (const char* text : spec.lines->lines) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), &list);
        item->setSizeHint(lineSize);
    }
}

void SetUpControl(QFrame& frame, const char* name, const ControlSpec& spec) {
    SetUpCommon(frame, name, spec);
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
