// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as assistive technology reads them, through QAccessible: the
// roles that a screen reader announces, the names, and which label names
// which box.

#include "support/GuiTestMain.h"
#include "ui/AnswerSheetWindow.h"
#include "ui/InstructionsWindow.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace woordreeks::testing {
namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
    return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The interfaces that stand in relation to from's, of the relation asked.
QList<QAccessibleInterface*> Related(QAccessibleInterface* from, QAccessible::Relation relation) {
    QList<QAccessibleInterface*> related;
    for (const auto& [other, how] : from->relations(relation)) {
        related.append(other);
    }
    return related;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<InstructionsWindow> instructions_;
    std::unique_ptr<AnswerSheetWindow> sheet_;

    QWidget* Named(const QString& name) const {
        for (QWidget* window :
             {static_cast<QWidget*>(instructions_.get()), static_cast<QWidget*>(sheet_.get())}) {
            if (window->objectName() == name) {
                return window;
            }
            if (auto* found = window->findChild<QWidget*>(name)) {
                return found;
            }
        }
        return nullptr;
    }

  private Q_SLOTS:
    void initTestCase() {
        instructions_ = std::make_unique<InstructionsWindow>();
        sheet_ = std::make_unique<AnswerSheetWindow>();
    }

    void cleanupTestCase() {
        sheet_.reset();
        instructions_.reset();
    }

    void rolesAndNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("spoken");
        // A window, not the "filler" of a client area.
        QTest::newRow("the instructions window")
            << "Form1" << QAccessible::Window << "Woorden ingeven";
        QTest::newRow("the answer sheet") << "Form2" << QAccessible::Window << "Woorden ingeven";
        // A group of boxes, not a "frame", which a screen reader announces
        // as another window.
        QTest::newRow("the answer panel") << "Panel1" << QAccessible::Grouping << "Antwoordblad";
    }

    void rolesAndNames() {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, spoken);
        QAccessibleInterface* accessible = Accessible(Named(name));
        QVERIFY2(accessible != nullptr && accessible->isValid(), qPrintable(name));
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
    }

    void eachNumberLabelsTheFirstBoxOfItsLine_data() {
        QTest::addColumn<int>("line");
        for (int line = 1; line <= 15; ++line) {
            QTest::addRow("line %d", line) << line;
        }
    }

    void eachNumberLabelsTheFirstBoxOfItsLine() {
        QFETCH(int, line);
        auto* label = qobject_cast<QLabel*>(Named(QStringLiteral("Edit%1_1Label").arg(line)));
        auto* box = qobject_cast<QLineEdit*>(Named(QStringLiteral("Edit%1_1").arg(line)));
        QVERIFY(label != nullptr && box != nullptr);
        QAccessibleInterface* labelInterface = Accessible(label);
        QAccessibleInterface* boxInterface = Accessible(box);
        QVERIFY(labelInterface != nullptr && boxInterface != nullptr);

        QCOMPARE(labelInterface->role(), QAccessible::StaticText);
        QCOMPARE(labelInterface->text(QAccessible::Name).trimmed(),
                 QStringLiteral("%1)").arg(line));
        // The box is labelled by its line's number, and the number labels
        // that box: the relation runs both ways, and to nothing else.
        QCOMPARE(Related(boxInterface, QAccessible::Label),
                 QList<QAccessibleInterface*>{labelInterface});
        QCOMPARE(Related(labelInterface, QAccessible::Labelled),
                 QList<QAccessibleInterface*>{boxInterface});
        QCOMPARE(boxInterface->text(QAccessible::Name),
                 QStringLiteral("Regel %1, vakje 1").arg(line));
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::AccessibilityTest)

#include "AccessibilityTest.moc"
