// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InstructionsWindow.h"

#include "ui/ControlTable.h"
#include "ui/Fonts.h"
#include "ui/WindowFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include <array>

namespace woordreeks {
namespace {

constexpr QSize RestoredSize{808, 580};
constexpr int WindowFontPixels = 11;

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

constexpr TextLines Instructions{InstructionLines, 20, ListBackground::Window};

}  // namespace

struct InstructionsWindow::Layout {
    using Row = ControlRow<InstructionsWindow>;
    // The title sizes itself to its text; its width and height here are those
    // of the face the screen was designed with.
    static constexpr Row Controls[] = {
        {"Label1",
         StoreIn<&InstructionsWindow::title_>,
         {.rect = QRect(472, 48, 119, 20),
          .text = "INSTRUCTIES",
          .font = {Face::Sans, 16, true},
          .colour = TextColour::PureYellow}},
        // Read out by a screen reader; nothing on the screen shows the name.
        {"ListBox1",
         StoreIn<&InstructionsWindow::instructionList_>,
         {.rect = QRect(192, 104, 673, 489),
          .font = {Face::Sans, 16, false},
          .accessibleName = "Instructies",
          .lines = &Instructions}},
        {"Button1",
         StoreIn<&InstructionsWindow::okButton_>,
         {.rect = QRect(496, 620, 75, 25), .text = "OK", .font = {Face::Sans, WindowFontPixels}}},
    };
};

InstructionsWindow::InstructionsWindow(QWidget* parent) : QWidget(parent) {
    SetUpWindow();
    CreateControls<InstructionsWindow>(*this, this, Layout::Controls);
    SetUpOkButton();
}

InstructionsWindow::~InstructionsWindow() = default;

void InstructionsWindow::SetUpWindow() {
    setObjectName(QStringLiteral("Form1"));
    SetUpWindowFrame(*this, RestoredSize);
    setFont(SansFont(WindowFontPixels));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void InstructionsWindow::SetUpOkButton() {
    // Outside a dialog a push button ignores Enter unless told otherwise.
    okButton_->setAutoDefault(true);
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &QPushButton::clicked, this, &InstructionsWindow::OkClicked);
    setTabOrder(instructionList_, okButton_);
    okButton_->setFocus();
}

void InstructionsWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT Closing();
    event->accept();
}

}  // namespace woordreeks
