// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetFixture.h"

#include "support/SheetData.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <vector>

namespace woordreeks::testing {
namespace {

// The boxes as the participant's sheet lists them: line by line, left to right.
std::vector<QLineEdit*> BoxesInLineOrder(const Sheet& sheet) {
    std::vector<QLineEdit*> boxes(90);
    for (int line = 1; line <= 15; ++line) {
        for (int box = 1; box <= 6; ++box) {
            boxes[BoxIndex(line, box)] = sheet.Box(line, box);
        }
    }
    return boxes;
}

}  // namespace

class AnswerSheetKeyboardTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void typingGoesToFirstBoxAtOnce() {
        Sheet sheet;
        TypeText(sheet.Window(), QStringLiteral("hond"));
        QCOMPARE(sheet.Box(1, 1)->text(), QStringLiteral("hond"));
        for (QLineEdit* box : BoxesInLineOrder(sheet)) {
            if (box != sheet.Box(1, 1)) {
                QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
            }
        }
    }

    void tabCycle_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("tab visits line order and wraps to Edit1_1") << true;
        QTest::newRow("shift+tab visits backwards and wraps to Edit15_6") << false;
    }

    void tabCycle() {
        QFETCH(bool, forward);
        Sheet sheet;
        const std::vector<QLineEdit*> boxes = BoxesInLineOrder(sheet);
        QCOMPARE(QApplication::focusWidget(), boxes.front());
        const int count = static_cast<int>(boxes.size());
        for (int step = 1; step <= count; ++step) {
            if (forward) {
                PressKey(sheet.Window(), Qt::Key_Tab);
            } else {
                PressKey(sheet.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            const int expected = forward ? step % count : (count - step) % count;
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused == boxes[static_cast<std::size_t>(expected)],
                     qPrintable(QStringLiteral("step %1: %2 instead of %3")
                                    .arg(step)
                                    .arg(NameOf(focused),
                                         NameOf(boxes[static_cast<std::size_t>(expected)]))));
        }
    }

    void enteringBoxByTabSelectsAll_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("tab") << true;
        QTest::newRow("shift+tab") << false;
    }

    void enteringBoxByTabSelectsAll() {
        QFETCH(bool, forward);
        Sheet sheet;
        QLineEdit* target = forward ? sheet.Box(1, 2) : sheet.Box(15, 6);
        target->setText(QStringLiteral("hond kat"));
        target->setCursorPosition(3);
        if (forward) {
            PressKey(sheet.Window(), Qt::Key_Tab);
        } else {
            PressKey(sheet.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), QStringLiteral("hond kat"));
        // Typing replaces the whole word.
        TypeText(sheet.Window(), QStringLiteral("vis"));
        QCOMPARE(target->text(), QStringLiteral("vis"));
    }

    void enteringBoxByClickPlacesCaret() {
        Sheet sheet;
        QLineEdit* target = sheet.Box(3, 2);
        target->setText(QStringLiteral("hond"));
        target->selectAll();
        // At the far right of the box the caret goes behind the text.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(70, 12));
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(!target->hasSelectedText());
        QCOMPARE(target->cursorPosition(), 4);

        QLineEdit* other = sheet.Box(3, 3);
        other->setText(QStringLiteral("kat"));
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(1, 12));
        QCOMPARE(QApplication::focusWidget(), other);
        QVERIFY(!other->hasSelectedText());
        QCOMPARE(other->cursorPosition(), 0);
        TypeText(sheet.Window(), QStringLiteral("de"));
        QCOMPARE(other->text(), QStringLiteral("dekat"));
        // Leaving a box drops its selection, so coming back by click selects nothing.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(70, 12));
        QVERIFY(!target->hasSelectedText());
    }

    void keysStayInTheBox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("left moves the caret") << int(Qt::Key_Left) << 1;
        QTest::newRow("right moves the caret") << int(Qt::Key_Right) << 3;
        QTest::newRow("up") << int(Qt::Key_Up) << 2;
        QTest::newRow("down") << int(Qt::Key_Down) << 2;
        QTest::newRow("return") << int(Qt::Key_Return) << 2;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 2;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 2;
    }

    void keysStayInTheBox() {
        QFETCH(int, key);
        QFETCH(int, caretAfter);
        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        // Small enough to scroll both ways, so that a key that scrolled the
        // window would show.
        form.setWindowState(Qt::WindowNoState);
        form.resize(400, 300);
        QTRY_VERIFY(form.verticalScrollBar()->isVisible());
        // Far enough down that the window is scrolled both ways to show it.
        QLineEdit* target = sheet.Box(12, 6);
        target->setText(QStringLiteral("hond"));
        target->setFocus(Qt::MouseFocusReason);
        target->setCursorPosition(2);
        QVERIFY(form.verticalScrollBar()->value() > 0);
        QVERIFY(form.verticalScrollBar()->value() < form.verticalScrollBar()->maximum());
        QVERIFY(form.horizontalScrollBar()->value() > 0);
        const int vertical = form.verticalScrollBar()->value();
        const int horizontal = form.horizontalScrollBar()->value();

        PressKey(sheet.Window(), static_cast<Qt::Key>(key));

        QCOMPARE(NameOf(QApplication::focusWidget()), target->objectName());
        QCOMPARE(target->text(), QStringLiteral("hond"));
        QCOMPARE(target->cursorPosition(), caretAfter);
        QCOMPARE(form.verticalScrollBar()->value(), vertical);
        QCOMPARE(form.horizontalScrollBar()->value(), horizontal);
        // No button took the key as a press.
        QVERIFY(sheet.Widget(QStringLiteral("Button3"))->isVisible());
        QVERIFY(!sheet.Widget(QStringLiteral("Button2"))->isVisible());
        QVERIFY(form.isVisible());
    }

    void boxHoldsTenCharacters_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::newRow("eleventh typed character refused") << QString() << false << "abcdefghijk"
                                                          << "abcdefghij";
        QTest::newRow("ten typed with blanks and capitals kept as typed")
            << QString() << false << "Hond kAt 1"
            << "Hond kAt 1";
        QTest::newRow("typing into a full box changes nothing") << "abcdefghij" << false << "x"
                                                                << "abcdefghij";
        QTest::newRow("paste truncated to the room left") << "hond" << true << "abcdefghijkl"
                                                          << "hondabcdef";
        QTest::newRow("paste of exactly ten kept whole") << QString() << true << " a b c d e"
                                                         << " a b c d e";
        QTest::newRow("paste into a full box changes nothing") << "abcdefghij" << true << "x"
                                                               << "abcdefghij";
    }

    void boxHoldsTenCharacters() {
        QFETCH(QString, before);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, after);
        Sheet sheet;
        QLineEdit* target = sheet.Box(2, 3);
        target->setText(before);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(70, 12));
        QCOMPARE(QApplication::focusWidget(), target);
        if (paste) {
            QGuiApplication::clipboard()->setText(input);
            QTest::keySequence(sheet.Window(), QKeySequence(QKeySequence::Paste));
        } else {
            TypeText(sheet.Window(), input);
        }
        QCOMPARE(target->text(), after);
    }

    void tabFromOutsideTheBoxes_data() {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("leaveAndReturn");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("reached");
        QTest::newRow("tab after Klaar") << "Button3" << false << true << "Edit1_1";
        QTest::newRow("shift+tab after Klaar") << "Button3" << false << false << "Edit15_6";
        // Qt hands the focus of a window that comes back to the first control
        // in its tab chain, unless something in the window still holds it.
        QTest::newRow("tab after Klaar, another window and back")
            << "Button3" << true << true << "Edit1_1";
        QTest::newRow("shift+tab after Klaar, another window and back")
            << "Button3" << true << false << "Edit15_6";
        QTest::newRow("tab from the help list") << "ListBox1" << false << true << "Edit1_1";
        QTest::newRow("shift+tab from the help list") << "ListBox1" << false << false << "Edit15_6";
    }

    void tabFromOutsideTheBoxes() {
        QFETCH(QString, clicked);
        QFETCH(bool, leaveAndReturn);
        QFETCH(bool, forward);
        QFETCH(QString, reached);
        Sheet sheet;
        // Start from a box in the middle, so that the next box in any order
        // would be wrong.
        QTest::mouseClick(sheet.Box(8, 3), Qt::LeftButton);
        if (clicked == QLatin1String("ListBox1")) {
            auto* list = sheet.Find<QListWidget>(clicked);
            const QRect line = list->visualItemRect(list->item(4));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->currentRow(), 4);
            QCOMPARE(list->selectedItems().size(), 1);
            QVERIFY(list->item(4)->isSelected());
        } else {
            QTest::mouseClick(sheet.Widget(clicked), Qt::LeftButton);
            if (leaveAndReturn) {
                QWidget other;
                other.show();
                other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&other));
                sheet.Form().activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&sheet.Form()));
            }
            // Klaar hid itself with the focus: no control has it now, and
            // typing goes nowhere.
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused == nullptr || focused == &sheet.Form(), qPrintable(NameOf(focused)));
            TypeText(sheet.Window(), QStringLiteral("x"));
            for (QLineEdit* box : BoxesInLineOrder(sheet)) {
                QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
            }
        }
        if (forward) {
            PressKey(sheet.Window(), Qt::Key_Tab);
        } else {
            PressKey(sheet.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(NameOf(QApplication::focusWidget()), reached);
    }
};

}  // namespace woordreeks::testing

QTEST_MAIN(woordreeks::testing::AnswerSheetKeyboardTest)
#include "AnswerSheetKeyboardTest.moc"
