// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AnswerSheetWindow.h"

#include "core/TestLayout.h"
#include "ui/ControlTable.h"
#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/WindowFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace woordreeks {
namespace {

constexpr QSize RestoredSize(611, 445);
constexpr int WindowFontPixels = 11;

// The help text; every blank belongs to its line.
constexpr const char* HelpLines[] = {
    "           HANDLEIDING",
    "",
    "Beweeg met de muis naar een",
    "vakje, klik op de linkermuisknop",
    "en vul het overeenkomstige ",
    "woord in. Je kan eventueel de ",
    "Tab-toets (toets helemaal links",
    "op het toetsenbord met 2 pijltjes ",
    "er op) gebruiken om naar een ",
    "volgend vakje te gaan.",
    "Het maakt niet uit of je hoofd- ",
    "of kleine letters typt. ",
    "Als er in een vakje volgens jou  ",
    "niets moet staan, of als je je ",
    "een woord niet meer kon ",
    "herinneren, dan laat je dat ",
    "vakje leeg.",
    "Als je klaar bent met ",
    "overschrijven, klik dan op de ",
    "knop 'Klaar' onderaan het blad.",
};

constexpr TextLines Help{HelpLines, 13, ListBackground::ThreeDLight};

// The boxes, in the panel's coordinates, line and box counted from 1.
constexpr int BoxLeft(int box) {
    return 32 + 88 * (box - 1);
}
constexpr int BoxTop(int line) {
    return 8 + 32 * (line - 1);
}
constexpr QSize BoxSize(73, 24);
constexpr int BoxFontPixels = 13;
constexpr int NumberFontPixels = 15;
constexpr int NumberLabelGap = 3;

QLineEdit* MakeBox(QWidget* panel, int line, int box) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QStringLiteral("Edit%1_%2").arg(line).arg(box));
    edit->setAccessibleName(QStringLiteral("Regel %1, vakje %2").arg(line).arg(box));
    edit->setFont(SansFont(BoxFontPixels));
    edit->setMaxLength(MaxWordLength);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setGeometry(QRect(QPoint(BoxLeft(box), BoxTop(line)), BoxSize));
    return edit;
}

// Right-aligned a small gap left of its box, centred on it vertically.
QLabel* MakeNumberLabel(QWidget* panel, int line) {
    auto* label = new QLabel(QStringLiteral("%1)  ").arg(line), panel);
    label->setObjectName(QStringLiteral("Edit%1_1Label").arg(line));
    label->setFont(SansFont(NumberFontPixels));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->adjustSize();
    label->move(BoxLeft(1) - label->width() - NumberLabelGap,
                BoxTop(line) + (BoxSize.height() - label->height()) / 2);
    return label;
}

// Room kept around a box scrolled into view: enough for the number label left
// of box 1, and half the gap between two lines.
constexpr int ScrollMarginX = 32;
constexpr int ScrollMarginY = 4;

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

// Everything on the window but the 90 boxes, in the order the controls stack.
// Labels size themselves to their text; only their top-left corner is fixed.
struct AnswerSheetWindow::Layout {
    using Row = ControlRow<AnswerSheetWindow>;
    static constexpr ControlFont TitleFont{Face::Serif, 13, true};
    static constexpr ControlFont PromptFont{Face::Sans, 13, false};
    static constexpr Row Controls[] = {
        {"Label4",
         StoreIn<&AnswerSheetWindow::sheetTitle_>,
         {.rect = QRect(56, 0, 0, 0), .text = "ANTWOORDBLAD", .font = TitleFont}},
        {"Label5",
         StoreIn<&AnswerSheetWindow::testLabel_>,
         {.rect = QRect(56, 18, 0, 0), .text = "Test:", .font = TitleFont}},
        {"Label2",
         StoreIn<&AnswerSheetWindow::firstPrompt_>,
         {.rect = QRect(352, 536, 0, 0),
          .text = "Klik op de knop hiernaast als je klaar bent:",
          .font = PromptFont}},
        {"Label3",
         StoreIn<&AnswerSheetWindow::secondPrompt_>,
         {.rect = QRect(296, 536, 0, 0),
          .text = "OK. Kijk nog een laatste keer de woorden na en klik dan op opslaan:",
          .font = PromptFont,
          .visible = false}},
        {"Panel1",
         StoreIn<&AnswerSheetWindow::answerPanel_>,
         {.rect = QRect(56, 33, 553, 480), .accessibleName = "Antwoordblad"}},
        {"ListBox1",
         StoreIn<&AnswerSheetWindow::helpList_>,
         {.rect = QRect(632, 112, 161, 273), .accessibleName = "Handleiding", .lines = &Help}},
        {"Button3",
         StoreIn<&AnswerSheetWindow::doneButton_>,
         {.rect = QRect(616, 528, 75, 25), .text = "Klaar", .font = PromptFont}},
        {"Button2",
         StoreIn<&AnswerSheetWindow::saveButton_>,
         {.rect = QRect(704, 520, 75, 41),
          .text = "OPSLAAN",
          .font = PromptFont,
          .visible = false,
          .colour = TextColour::PureRed}},
    };
};

AnswerSheetWindow::AnswerSheetWindow(QWidget* parent)
    : QScrollArea(parent), clientArea_(new QWidget) {
    SetUpWindow();
    CreateControls<AnswerSheetWindow>(*this, clientArea_, Layout::Controls);
    CreateBoxes();
    SetUpButtons();
    // Keys that a box or the help list leaves alone would otherwise scroll
    // the window; they stop here.
    clientArea_->installEventFilter(this);
    setWidget(clientArea_);
    FitClientArea();
    // Takes effect as the window is first activated.
    boxes_.front()->setFocus(Qt::OtherFocusReason);
}

AnswerSheetWindow::~AnswerSheetWindow() = default;

void AnswerSheetWindow::SetUpWindow() {
    setObjectName(QStringLiteral("Form2"));
    SetUpWindowFrame(*this, RestoredSize);
    setFont(SansFont(WindowFontPixels));
    // Neither Tab nor a click gives the window itself the focus; only "Klaar"
    // hands it over when it hides itself.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundRole(QPalette::Button);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    clientArea_->setBackgroundRole(QPalette::Button);
}

void AnswerSheetWindow::CreateBoxes() {
    for (int line = 1; line <= LineCount; ++line) {
        QLabel* number = MakeNumberLabel(answerPanel_, line);
        for (int box = 1; box <= BoxCount; ++box) {
            boxes_[woordreeks::BoxIndex(line, box)] = MakeBox(answerPanel_, line, box);
        }
        // Tells assistive technology which box the number labels.
        number->setBuddy(boxes_[woordreeks::BoxIndex(line, 1)]);
    }
    for (QLineEdit* box : boxes_) {
        box->installEventFilter(this);
    }
}

void AnswerSheetWindow::SetUpButtons() {
    for (QPushButton* button : {doneButton_, saveButton_}) {
        // Pressed with the mouse; a click still gives the focus, so that
        // Enter and Space can press the button again after a failed save.
        button->setFocusPolicy(Qt::ClickFocus);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    connect(doneButton_, &QPushButton::clicked, this, Guarded([this] { DoneClicked(); }));
    connect(saveButton_, &QPushButton::clicked, this, &AnswerSheetWindow::SaveRequested);
}

void AnswerSheetWindow::DoneClicked() {
    // Qt hands the focus of a widget that is hidden on to the next one; here
    // no control is to have it until the participant picks a box. The window
    // itself keeps it rather than nobody: a window that comes back to the
    // front with nothing focused gives its first box the focus.
    if (focusWidget() == doneButton_) {
        setFocus(Qt::OtherFocusReason);
    }
    firstPrompt_->hide();
    doneButton_->hide();
    secondPrompt_->show();
    saveButton_->show();
    FitClientArea();
}

Utf16BoxTexts AnswerSheetWindow::BoxTexts() const {
    Utf16BoxTexts texts;
    for (std::size_t index = 0; index < boxes_.size(); ++index) {
        texts[index] = boxes_[index]->text().toStdU16String();
    }
    return texts;
}

void AnswerSheetWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT Closing();
    event->accept();
}

bool AnswerSheetWindow::focusNextPrevChild(bool next) {
    const int current = BoxIndex(focusWidget());
    int target = 0;
    if (current < 0) {
        target = next ? 0 : BoxTotal - 1;
    } else {
        target = (current + (next ? 1 : BoxTotal - 1)) % BoxTotal;
    }
    boxes_[static_cast<std::size_t>(target)]->setFocus(next ? Qt::TabFocusReason
                                                            : Qt::BacktabFocusReason);
    return true;
}

bool AnswerSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && BoxIndex(qobject_cast<QWidget*>(watched)) >= 0) {
        ScrollIntoView(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == clientArea_ && IsArrowKey(key)) {
            return true;
        }
        if (watched == saveButton_ || watched == doneButton_) {
            // Arrow keys would move the focus on to a box.
            if (IsArrowKey(key)) {
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton*>(watched)->click();
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void AnswerSheetWindow::ScrollIntoView(const QWidget* box) {
    // The whole box, not only its caret (which is all that ensureWidgetVisible
    // looks at for an edit box), and for box 1 its number label too.
    const QRect rect(box->mapTo(clientArea_, QPoint(0, 0)), box->size());
    ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + ScrollMarginX,
                  rect.height() / 2 + ScrollMarginY);
}

void AnswerSheetWindow::FitClientArea() {
    const QRect shown = clientArea_->childrenRect();
    clientArea_->resize(shown.x() + shown.width(), shown.y() + shown.height());
}

int AnswerSheetWindow::BoxIndex(const QWidget* widget) const {
    const auto found = std::find(boxes_.begin(), boxes_.end(), widget);
    return found == boxes_.end() ? -1 : static_cast<int>(std::distance(boxes_.begin(), found));
}

}  // namespace woordreeks
