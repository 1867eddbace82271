#include "ui/Unit2.h"

#include "results/SaveSheet.h"
#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/insopscherm.h"

#include <QCloseEvent>
#include <QColor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStyle>

#include <algorithm>
#include <cstddef>
#include <iterator>

TForm2* Form2 = nullptr;

namespace {

using woordreeks::BoxCount;
using woordreeks::BoxTotal;
using woordreeks::LineCount;
using woordreeks::MaxWordLength;

constexpr QSize RestoredSize(611, 445);
constexpr int DefaultFontPixels = 11;

enum class Face { Sans, Serif };

QFont FontOf(Face face, int pixels, bool bold) {
    return face == Face::Serif ? SerifFont(pixels, bold) : SansFont(pixels, bold);
}

// Labels size themselves to their text; only their top-left corner is fixed.
struct LabelRow {
    const char* name;
    const char* text;
    int left;
    int top;
    Face face;
    int pixels;
    bool bold;
    bool visible;
};

constexpr LabelRow WindowLabels[] = {
    {"Label4", "ANTWOORDBLAD", 56, 0, Face::Serif, 13, true, true},
    {"Label5", "Test:", 56, 18, Face::Serif, 13, true, true},
    {"Label2", "Klik op de knop hiernaast als je klaar bent:", 352, 536, Face::Sans, 13, false,
     true},
    {"Label3", "OK. Kijk nog een laatste keer de woorden na en klik dan op opslaan:", 296, 536,
     Face::Sans, 13, false, false},
};

struct ButtonRow {
    const char* name;
    const char* text;
    QRect rect;
    bool visible;
    bool red;
};

constexpr ButtonRow WindowButtons[] = {
    {"Button3", "Klaar", QRect(616, 528, 75, 25), true, false},
    {"Button2", "OPSLAAN", QRect(704, 520, 75, 41), false, true},
};

constexpr int ButtonFontPixels = 13;

constexpr QRect Panel1Rect(56, 33, 553, 480);
constexpr QRect ListBox1Rect(632, 112, 161, 273);
constexpr int HelpLinePitch = 13;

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

constexpr std::size_t BoxIndexOf(int line, int box) {
    return static_cast<std::size_t>(BoxCount * (line - 1) + (box - 1));
}

QLabel* MakeLabel(QWidget* parent, const LabelRow& row) {
    auto* label = new QLabel(QString::fromUtf8(row.text), parent);
    label->setObjectName(QString::fromUtf8(row.name));
    label->setFont(FontOf(row.face, row.pixels, row.bold));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->adjustSize();
    label->move(row.left, row.top);
    label->setVisible(row.visible);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const ButtonRow& row) {
    const QString text = QString::fromUtf8(row.text);
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setAccessibleName(text);
    button->setFont(SansFont(ButtonFontPixels));
    // Pressed with the mouse; a click still gives the focus, so that Enter
    // and Space can press the button again after a failed save.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    if (row.red) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(255, 0, 0));
        button->setPalette(palette);
    }
    button->setGeometry(row.rect);
    button->setVisible(row.visible);
    return button;
}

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

QListWidget* MakeHelpList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("ListBox1"));
    list->setAccessibleName(QStringLiteral("Handleiding"));
    list->setFocusPolicy(Qt::ClickFocus);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Light));
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    list->setPalette(palette);
    list->setGeometry(ListBox1Rect);
    // As wide as the list shows, so that a long line is cut at its edge.
    const QSize lineSize(ListBox1Rect.width() - 2 * list->frameWidth(), HelpLinePitch);
    for (const char* text : HelpLines) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), list);
        item->setSizeHint(lineSize);
    }
    return list;
}

// Room kept around a box scrolled into view: enough for the number label left
// of box 1, and half the gap between two lines.
constexpr int ScrollMarginX = 32;
constexpr int ScrollMarginY = 4;

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QScrollArea(parent),
      ClientArea(new QWidget),
      Label2(nullptr),
      Label3(nullptr),
      Label4(nullptr),
      Label5(nullptr),
      Panel1(nullptr),
      ListBox1(nullptr),
      Button2(nullptr),
      Button3(nullptr),
      Boxes{} {
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Woorden ingeven"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(SansFont(DefaultFontPixels));
    // Neither Tab nor a click gives the window itself the focus; only "Klaar"
    // hands it over when it hides itself.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundRole(QPalette::Button);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);

    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setBackgroundRole(QPalette::Button);

    for (const LabelRow& row : WindowLabels) {
        QLabel* label = MakeLabel(ClientArea, row);
        const QString name = label->objectName();
        if (name == QLatin1String("Label2")) {
            Label2 = label;
        } else if (name == QLatin1String("Label3")) {
            Label3 = label;
        } else if (name == QLatin1String("Label4")) {
            Label4 = label;
        } else {
            Label5 = label;
        }
    }

    auto* panel = new QFrame(ClientArea);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAccessibleName(QStringLiteral("Antwoordblad"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setBackgroundRole(QPalette::Button);
    panel->setAutoFillBackground(true);
    panel->setGeometry(Panel1Rect);
    Panel1 = panel;
    for (int line = 1; line <= LineCount; ++line) {
        MakeNumberLabel(Panel1, line);
        for (int box = 1; box <= BoxCount; ++box) {
            Boxes[BoxIndexOf(line, box)] = MakeBox(Panel1, line, box);
        }
    }
    for (QLineEdit* box : Boxes) {
        box->installEventFilter(this);
    }

    ListBox1 = MakeHelpList(ClientArea);

    Button3 = MakeButton(ClientArea, WindowButtons[0]);
    Button2 = MakeButton(ClientArea, WindowButtons[1]);
    Button3->installEventFilter(this);
    Button2->installEventFilter(this);
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));

    // Keys that a box or the help list leaves alone would otherwise scroll
    // the window; they stop here.
    ClientArea->installEventFilter(this);
    setWidget(ClientArea);
    FitClientArea();

    // The restored frame is centred on the screen; the window shows maximised.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, RestoredSize,
                                        screen->availableGeometry()));
    } else {
        resize(RestoredSize);
    }
    setWindowState(Qt::WindowMaximized);
    // Takes effect as the window is first activated.
    Boxes.front()->setFocus(Qt::OtherFocusReason);
}

TForm2::~TForm2() {
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

void TForm2::Button3Click() {
    // Qt hands the focus of a widget that is hidden on to the next one; here
    // no control is to have it until the participant picks a box. The window
    // itself keeps it rather than nobody: a window that comes back to the
    // front with nothing focused gives its first box the focus.
    if (focusWidget() == Button3) {
        setFocus(Qt::OtherFocusReason);
    }
    Label2->hide();
    Button3->hide();
    Label3->show();
    Button2->show();
    FitClientArea();
}

void TForm2::Button2Click() {
    woordreeks::TypedTexts texts;
    for (std::size_t index = 0; index < Boxes.size(); ++index) {
        texts[index] = Boxes[index]->text().toStdU16String();
    }
    woordreeks::SaveSheet(texts, [this] { close(); });
}

void TForm2::FormClose() {
    if (Form1 != nullptr) {
        Form1->close();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TForm2::focusNextPrevChild(bool next) {
    const int current = BoxIndex(focusWidget());
    int target = 0;
    if (current < 0) {
        target = next ? 0 : BoxTotal - 1;
    } else {
        target = (current + (next ? 1 : BoxTotal - 1)) % BoxTotal;
    }
    Boxes[static_cast<std::size_t>(target)]->setFocus(next ? Qt::TabFocusReason
                                                           : Qt::BacktabFocusReason);
    return true;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && BoxIndex(qobject_cast<QWidget*>(watched)) >= 0) {
        ScrollIntoView(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ClientArea && IsArrowKey(key)) {
            return true;
        }
        if (watched == Button2 || watched == Button3) {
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

void TForm2::ScrollIntoView(const QWidget* box) {
    // The whole box, not only its caret (which is all that ensureWidgetVisible
    // looks at for an edit box), and for box 1 its number label too.
    const QRect rect(box->mapTo(ClientArea, QPoint(0, 0)), box->size());
    ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + ScrollMarginX,
                  rect.height() / 2 + ScrollMarginY);
}

void TForm2::FitClientArea() {
    const QRect shown = ClientArea->childrenRect();
    ClientArea->resize(shown.x() + shown.width(), shown.y() + shown.height());
}

int TForm2::BoxIndex(const QWidget* widget) const {
    const auto found = std::find(Boxes.begin(), Boxes.end(), widget);
    return found == Boxes.end() ? -1 : static_cast<int>(std::distance(Boxes.begin(), found));
}
