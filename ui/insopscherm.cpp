#include "ui/insopscherm.h"

#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/Unit2.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyledItemDelegate>

#include <array>

TForm1* Form1 = nullptr;

namespace {

constexpr const char* WindowTitle = "Woorden ingeven";
constexpr QSize RestoredSize{808, 580};
constexpr int WindowFontHeight = 11;
constexpr int LineSpacing = 20;
constexpr QColor PureYellow{255, 255, 0};

enum class Kind { Label, List, Button };

struct ControlRow {
    const char* name;
    Kind kind;
    QRect rect;
    const char* text;
    int fontHeight;
    bool bold;
};

// Label1 sizes itself to its text; its width and height here are those of the
// face the screen was designed with.
constexpr std::array<ControlRow, 3> Controls{{
    {"Label1", Kind::Label, QRect(472, 48, 119, 20), "INSTRUCTIES", 16, true},
    {"ListBox1", Kind::List, QRect(192, 104, 673, 489), nullptr, 16, false},
    {"Button1", Kind::Button, QRect(496, 620, 75, 25), "OK", WindowFontHeight, false},
}};

// Every blank counts: lines 19 to 21 end in one.
constexpr std::array<const char*, 24> InstructionLines{{
    "OK. Het computerprogramma moet nu nog weten welke woorden jij precies onthouden",
    "hebt. Daarom moet je de woorden die je in de test op je blad genoteerd hebt nu",
    "ingeven op de computer.",
    "",
    "Zo dadelijk verschijnt er een blad op het scherm met 15 lijntjes en steeds",
    "6 vakjes per lijn. In die vakjes moet je nu de woorden invullen die",
    "je tijdens de test op je blad genoteerd hebt. De woordjes uit de oefeningen moet",
    "je niet ingeven. Die dienden inderdaad enkel als oefening.",
    "",
    "Je kan een vakje invullen door er met de muis op te klikken (linkermuisknop).",
    "Dan typ je het woordje in. Het maakt niet uit of je hoofd- of kleine letters",
    "gebruikt. Als er in een vakje volgens jou niets moet staan, of als je je een",
    "woord niet meer kon herinneren, dan laat je dat vakje leeg.",
    "",
    "Op basis van wat je op het computerformulier invult wordt je score berekend.",
    "Het is dus belangrijk dat je de woordreeksen die je tijdens de test opgeschreven",
    "hebt correct 'overschrijft' op het computerblad.",
    "",
    "De woorden en de volgorde waarin ze aangeboden werden, verschillen steeds ",
    "voor elke deelnemer. De juiste woorden en volgorde voor jou zijn dus niet ",
    "automatisch de juiste woorden en volgorde voor je buren. Concentreer je dus ",
    "enkel op je eigen blad.",
    "",
    "Klik op de 'OK' knop hieronder om het formulier in te vullen.",
}};

// Gives every line of a list the same height, whatever the face's own line
// height is, so the lines stand a fixed distance apart.
class FixedLineDelegate : public QStyledItemDelegate {
  public:
    FixedLineDelegate(int lineHeight, QObject* parent)
        : QStyledItemDelegate(parent), lineHeight_(lineHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), lineHeight_};
    }

  private:
    int lineHeight_;
};

QWidget* CreateControl(const ControlRow& row, QWidget* parent) {
    QWidget* control = nullptr;
    switch (row.kind) {
        case Kind::Label:
            control = new QLabel(QString::fromLatin1(row.text), parent);
            break;
        case Kind::List:
            control = new QListWidget(parent);
            break;
        case Kind::Button:
            control = new QPushButton(QString::fromLatin1(row.text), parent);
            break;
    }
    control->setObjectName(QString::fromLatin1(row.name));
    control->setGeometry(row.rect);
    control->setFont(SansFont(row.fontHeight, row.bold));
    return control;
}

}  // namespace

// A title bar and nothing on it: no window menu, no minimise, maximise or
// close button.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(WindowTitle));
    setFont(SansFont(WindowFontHeight));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    QRect restored(QPoint(0, 0), RestoredSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        restored.moveCenter(screen->availableGeometry().center());
    }
    setGeometry(restored);

    for (const ControlRow& row : Controls) {
        QWidget* control = CreateControl(row, this);
        switch (row.kind) {
            case Kind::Label:
                Label1 = static_cast<QLabel*>(control);
                break;
            case Kind::List:
                ListBox1 = static_cast<QListWidget*>(control);
                break;
            case Kind::Button:
                Button1 = static_cast<QPushButton*>(control);
                break;
        }
    }

    // Without an explicit role the label would take the button-face background
    // role of the window and draw in button-text colour.
    QPalette yellowText = Label1->palette();
    yellowText.setColor(QPalette::WindowText, PureYellow);
    Label1->setPalette(yellowText);
    Label1->setForegroundRole(QPalette::WindowText);
    Label1->adjustSize();

    // Read out by a screen reader; nothing on the screen shows it.
    ListBox1->setAccessibleName(QStringLiteral("Instructies"));
    ListBox1->setItemDelegate(new FixedLineDelegate(LineSpacing, ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setWordWrap(false);
    ListBox1->setSortingEnabled(false);
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    for (const char* line : InstructionLines) {
        ListBox1->addItem(QString::fromLatin1(line));
    }

    // Outside a dialog a push button ignores Enter unless told otherwise.
    Button1->setAutoDefault(true);
    Button1->setFocusPolicy(Qt::StrongFocus);
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));

    setTabOrder(ListBox1, Button1);
    Button1->setFocus();
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::Button1Click() {
    hide();
    if (Form2 != nullptr) {
        Form2->showMaximized();
        Form2->raise();
        Form2->activateWindow();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
