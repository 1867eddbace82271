// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GuiTestMain.h"
#include "support/ListHover.h"
#include "ui/AnswerSheetWindow.h"
#include "ui/InstructionsWindow.h"
#include "ui/Program.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace woordreeks::testing {
namespace {

const QStringList Lines{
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
};

}  // namespace

// The instructions as the program shows them, with the answer sheet behind
// "OK".
class InstructionsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program_;

    InstructionsWindow* Form1() const { return program_->Instructions(); }
    AnswerSheetWindow* Form2() const { return program_->AnswerSheet(); }
    QListWidget* List() const {
        return Form1()->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    }
    QPushButton* OkButton() const {
        return Form1()->findChild<QPushButton*>(QStringLiteral("Button1"));
    }
    bool SheetShows() const { return Form2() != nullptr && Form2()->isVisible(); }
    bool LedOn() const { return !Form1()->isVisible() && SheetShows() && Form2()->isMaximized(); }

  private Q_SLOTS:
    void init() {
        program_ = std::make_unique<Program>();
        QVERIFY(QTest::qWaitForWindowActive(Form1()));
    }

    void cleanup() { program_.reset(); }

    void startsAsMaximisedMainWindowWithBareTitleBar() {
        QCOMPARE(Form1()->windowTitle(), QStringLiteral("Woorden ingeven"));
        QVERIFY(Form1()->isVisible());
        QVERIFY(Form1()->isMaximized());
        QVERIFY(!SheetShows());

        const Qt::WindowFlags flags = Form1()->windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType absent :
             {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowCloseButtonHint, Qt::FramelessWindowHint}) {
            QVERIFY2(!flags.testFlag(absent), qPrintable(QString::number(absent, 16)));
        }

        const QRect restored = Form1()->normalGeometry();
        QCOMPARE(restored.size(), QSize(808, 580));
        QCOMPARE(restored.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    void controlsStandWhereTheDesignPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("title, sized to its text")
            << "Label1" << QRect(472, 48, 0, 0) << "INSTRUCTIES" << 16 << true;
        QTest::newRow("instructions list")
            << "ListBox1" << QRect(192, 104, 673, 489) << QString() << 16 << false;
        QTest::newRow("OK button") << "Button1" << QRect(496, 620, 75, 25) << "OK" << 11 << false;
    }

    void controlsStandWhereTheDesignPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(int, pixelHeight);
        QFETCH(bool, bold);

        auto* control = Form1()->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget(), Form1());
        QCOMPARE(control->pos(), rect.topLeft());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->size(), label->sizeHint());
            QCOMPARE(label->text(), text);
            QVERIFY(!label->wordWrap());
        } else {
            QCOMPARE(control->size(), rect.size());
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
        }
        const QFontInfo font(control->font());
        QCOMPARE(font.pixelSize(), pixelHeight);
        QCOMPARE(font.bold(), bold);
    }

    void listShowsTheInstructionsExactly() {
        QListWidget* list = List();
        QCOMPARE(list->count(), Lines.size());
        for (int row = 0; row < list->count(); ++row) {
            QCOMPARE(list->item(row)->text(), Lines.at(row));
        }
    }

    void linesStandTwentyPixelsApartAndAllFit() {
        QListWidget* list = List();
        const int firstTop = list->visualItemRect(list->item(0)).top();
        for (int row = 0; row < list->count(); ++row) {
            const QRect line = list->visualItemRect(list->item(row));
            QCOMPARE(line.top() - firstTop, 20 * row);
            QCOMPARE(line.height(), 20);
            QVERIFY(list->viewport()->rect().contains(line.bottomLeft()));
        }
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
    }

    void listLinesShowNoHoverTint_data() { AddHoverStyleRows(); }

    // A line under the mouse looks no different; a click still selects it.
    void listLinesShowNoHoverTint() {
        QFETCH(bool, markHover);
        QListWidget* list = List();
        VerifyLineShowsNoHoverTint(*list, 4, markHover);
    }

    void screenReaderNamesTheListAndTheButton_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("instructions list") << "ListBox1"
                                           << "Instructies";
        QTest::newRow("OK button") << "Button1"
                                   << "OK";
    }

    void screenReaderNamesTheListAndTheButton() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        auto* control = Form1()->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
    }

    void titleIsPureYellowOnButtonFace() {
        const QImage window = Form1()->grab().toImage();
        const QColor buttonFace = Form1()->palette().color(QPalette::Button);
        // A spot that no control covers shows the window's own background.
        QCOMPARE(window.pixelColor(20, 20), buttonFace);

        auto* label = Form1()->findChild<QLabel*>(QStringLiteral("Label1"));
        const QImage title = label->grab().toImage();
        int yellow = 0;
        int other = 0;
        for (int y = 0; y < title.height(); ++y) {
            for (int x = 0; x < title.width(); ++x) {
                const QColor pixel = title.pixelColor(x, y);
                if (pixel == QColor(255, 255, 0)) {
                    ++yellow;
                } else if (pixel != buttonFace && (pixel.red() < 200 || pixel.green() < 200)) {
                    // Neither background nor an edge blending yellow into it.
                    ++other;
                }
            }
        }
        QVERIFY2(yellow > 50, qPrintable(QString::number(yellow)));
        QCOMPARE(other, 0);
    }

    void focusStartsOnOkAndTabKeepsItThere() {
        QCOMPARE(QApplication::focusWidget(), OkButton());
        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), OkButton());
        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), OkButton());
        QVERIFY(Form1()->isVisible());
    }

    void keyOnOkLeadsToTheAnswerSheet_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keyOnOkLeadsToTheAnswerSheet() {
        QFETCH(int, key);
        QTest::keyClick(Form1()->windowHandle(), Qt::Key(key));
        QVERIFY(LedOn());
        QVERIFY(QTest::qWaitForWindowActive(Form2()));
        // The answer sheet takes the typing in its first box at once.
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused != nullptr ? focused->objectName() : QString(), QStringLiteral("Edit1_1"));
        for (const char letter : {'h', 'o', 'n', 'd'}) {
            QTest::keyClick(Form2()->windowHandle(), letter);
        }
        QCOMPARE(Form2()->findChild<QLineEdit*>(QStringLiteral("Edit1_1"))->text(),
                 QStringLiteral("hond"));
    }

    void clickOnOkLeadsToTheAnswerSheet() {
        QTest::mouseClick(OkButton(), Qt::LeftButton);
        QVERIFY(LedOn());
    }

    void clickOnALineSelectsItAndEnterThenDoesNothing() {
        QListWidget* list = List();
        const QRect line = list->visualItemRect(list->item(4));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().front(), list->item(4));

        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Return);
        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Enter);
        QVERIFY(Form1()->isVisible());
        QVERIFY(!SheetShows());

        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), OkButton());
        QTest::keyClick(Form1()->windowHandle(), Qt::Key_Return);
        QVERIFY(LedOn());
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::InstructionsWindowTest)

#include "InstructionsWindowTest.moc"
