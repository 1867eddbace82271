// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetFixture.h"

#include "support/ListHover.h"
#include "support/SheetData.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace woordreeks::testing {
namespace {

// Where a control stands in the client area: the window's own coordinates
// while nothing is scrolled.
QPoint InClientArea(const Sheet& sheet, const QWidget* widget) {
    return widget->mapTo(&sheet.Form(), QPoint(0, 0));
}

}  // namespace

class AnswerSheetLayoutTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void windowFrame() {
        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        QCOMPARE(form.objectName(), QStringLiteral("Form2"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Woorden ingeven"));
        QVERIFY(form.isWindow());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(form.windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(sheet.TheProgram().AnswerSheet(), &form);
    }

    void restoredGeometryIsCentred() {
        Sheet sheet;
        const QRect restored = sheet.Form().normalGeometry();
        QCOMPARE(restored.size(), QSize(611, 445));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(
            (restored.center() - screenCentre).manhattanLength() <= 2,
            qPrintable(QStringLiteral("restored at %1,%2").arg(restored.x()).arg(restored.y())));
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("topLeft");
        // An empty size for labels, which size themselves to their text.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");

        const QString serif = QStringLiteral("Times New Roman");
        const QString sans = QStringLiteral("MS Sans Serif");
        QTest::newRow("Label4 sheet title") << "Label4" << QPoint(56, 0) << QSize() << true
                                            << "ANTWOORDBLAD" << serif << 13 << true;
        QTest::newRow("Label5 test")
            << "Label5" << QPoint(56, 18) << QSize() << true << "Test:" << serif << 13 << true;
        QTest::newRow("Label2 first prompt")
            << "Label2" << QPoint(352, 536) << QSize() << true
            << "Klik op de knop hiernaast als je klaar bent:" << sans << 13 << false;
        QTest::newRow("Label3 second prompt")
            << "Label3" << QPoint(296, 536) << QSize() << false
            << "OK. Kijk nog een laatste keer de woorden na en klik dan op opslaan:" << sans << 13
            << false;
        QTest::newRow("Button3 Klaar") << "Button3" << QPoint(616, 528) << QSize(75, 25) << true
                                       << "Klaar" << sans << 13 << false;
        QTest::newRow("Button2 OPSLAAN") << "Button2" << QPoint(704, 520) << QSize(75, 41) << false
                                         << "OPSLAAN" << sans << 13 << false;
        QTest::newRow("ListBox1 help text") << "ListBox1" << QPoint(632, 112) << QSize(161, 273)
                                            << true << QString() << sans << 11 << false;
        QTest::newRow("Panel1") << "Panel1" << QPoint(56, 33) << QSize(553, 480) << true
                                << QString() << QString() << 0 << false;
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, size);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(bool, bold);

        Sheet sheet;
        QWidget* control = sheet.Widget(name);
        QCOMPARE(InClientArea(sheet, control), topLeft);
        QCOMPARE(control->isVisible(), visible);
        if (size.isValid()) {
            QCOMPARE(control->size(), size);
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QVERIFY(!label->wordWrap());
            // One line, as wide as its text.
            const QFontMetrics metrics(label->font());
            QVERIFY(label->width() >= metrics.horizontalAdvance(text));
            QCOMPARE(label->height(), metrics.height());
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QCOMPARE(button->accessibleName(), text);
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        if (!face.isEmpty()) {
            QCOMPARE(control->font().family(), face);
            QCOMPARE(control->font().pixelSize(), pixels);
            QCOMPARE(control->font().bold(), bold);
        }
    }

    void handCheckedBoxes_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("box");
        QTest::addColumn<QPoint>("inWindow");
        QTest::addColumn<QPoint>("inPanel");
        QTest::newRow("Edit1_1") << 1 << 1 << QPoint(88, 41) << QPoint(32, 8);
        QTest::newRow("Edit1_6") << 1 << 6 << QPoint(528, 41) << QPoint(472, 8);
        QTest::newRow("Edit7_4") << 7 << 4 << QPoint(352, 233) << QPoint(296, 200);
        QTest::newRow("Edit10_1") << 10 << 1 << QPoint(88, 329) << QPoint(32, 296);
        QTest::newRow("Edit15_6") << 15 << 6 << QPoint(528, 489) << QPoint(472, 456);
    }

    void handCheckedBoxes() {
        QFETCH(int, line);
        QFETCH(int, box);
        QFETCH(QPoint, inWindow);
        QFETCH(QPoint, inPanel);
        Sheet sheet;
        QLineEdit* edit = sheet.Box(line, box);
        QCOMPARE(edit->parentWidget(), sheet.Widget(QStringLiteral("Panel1")));
        QCOMPARE(edit->pos(), inPanel);
        QCOMPARE(InClientArea(sheet, edit), inWindow);
        QCOMPARE(edit->size(), QSize(73, 24));
    }

    void everyBox_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("box");
        for (int line = 1; line <= 15; ++line) {
            for (int box = 1; box <= 6; ++box) {
                const QByteArray name = QStringLiteral("Edit%1_%2").arg(line).arg(box).toLatin1();
                QTest::newRow(name.constData()) << line << box;
            }
        }
    }

    void everyBox() {
        QFETCH(int, line);
        QFETCH(int, box);
        Sheet sheet;
        QLineEdit* edit = sheet.Box(line, box);
        QCOMPARE(InClientArea(sheet, edit), QPoint(88 * box, 9 + 32 * line));
        QCOMPARE(edit->size(), QSize(73, 24));
        QCOMPARE(edit->maxLength(), 10);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!edit->isReadOnly() && edit->isEnabled());
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QVERIFY(edit->inputMask().isEmpty() && edit->validator() == nullptr);
        QCOMPARE(edit->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(edit->font().pixelSize(), 13);
        QCOMPARE(edit->accessibleName(), QStringLiteral("Regel %1, vakje %2").arg(line).arg(box));
    }

    void numberLabels_data() {
        QTest::addColumn<int>("line");
        for (int line = 1; line <= 15; ++line) {
            const QByteArray name = QStringLiteral("line %1").arg(line).toLatin1();
            QTest::newRow(name.constData()) << line;
        }
    }

    void numberLabels() {
        QFETCH(int, line);
        Sheet sheet;
        QLineEdit* first = sheet.Box(line, 1);
        const QString text = QStringLiteral("%1)  ").arg(line);
        QLabel* label = nullptr;
        for (auto* candidate : first->parentWidget()->findChildren<QLabel*>()) {
            if (candidate->text() == text) {
                QVERIFY2(label == nullptr, qPrintable(text));
                label = candidate;
            }
        }
        QVERIFY2(label != nullptr, qPrintable(text));
        QVERIFY(label->isVisible());
        QCOMPARE(label->font().pixelSize(), 15);
        // The two blanks are part of the label, so the number stands well
        // clear of its box.
        const QFontMetrics metrics(label->font());
        QVERIFY(label->width() > metrics.horizontalAdvance(text.trimmed()));
        QCOMPARE(label->x() + label->width() + 3, first->x());
        QCOMPARE(label->y(), first->y() + (24 - label->height()) / 2);
    }

    void helpList() {
        static const char* const expected[] = {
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
        Sheet sheet;
        auto* list = sheet.Find<QListWidget>(QStringLiteral("ListBox1"));
        QCOMPARE(list->count(), 20);
        for (int row = 0; row < 20; ++row) {
            QCOMPARE(list->item(row)->text(), QString::fromLatin1(expected[row]));
        }
        for (int row = 1; row < 20; ++row) {
            const QRect above = list->visualItemRect(list->item(row - 1));
            const QRect below = list->visualItemRect(list->item(row));
            QCOMPARE(below.top() - above.top(), 13);
        }
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(!list->wordWrap());
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!(list->focusPolicy() & Qt::TabFocus));
        QCOMPARE(list->frameShadow(), QFrame::Sunken);
        QCOMPARE(list->accessibleName(), QStringLiteral("Handleiding"));
        // A line wider than the list is clipped, not moved to a line of its own.
        const QRect widest = list->visualItemRect(list->item(7));
        QCOMPARE(widest.height(), 13);
    }

    void colours() {
        // Distinct desktop colours, so that a control painted in the wrong one shows.
        const QPalette desktop = QApplication::palette();
        QPalette distinct = desktop;
        distinct.setColor(QPalette::Window, QColor(250, 240, 200));
        distinct.setColor(QPalette::Button, QColor(200, 220, 250));
        // The 3-D light colour (Midlight) apart from the 3-D highlight (Light),
        // which is white like the window colour on most desktops.
        distinct.setColor(QPalette::Midlight, QColor(220, 250, 220));
        distinct.setColor(QPalette::Light, QColor(255, 255, 255));
        distinct.setColor(QPalette::Base, QColor(255, 255, 255));
        QApplication::setPalette(distinct);
        const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });

        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        auto* saveButton = sheet.Find<QPushButton>(QStringLiteral("Button2"));
        auto* doneButton = sheet.Find<QPushButton>(QStringLiteral("Button3"));
        QCOMPARE(saveButton->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        QVERIFY(doneButton->palette().color(QPalette::ButtonText) != QColor(255, 0, 0));
        QCOMPARE(sheet.Find<QFrame>(QStringLiteral("Panel1"))->frameShape(), QFrame::NoFrame);

        const QImage shot = form.grab().toImage();
        // Plain background left of the panel, inside the panel between two
        // lines, below the panel, and right of the help list.
        for (const QPoint spot :
             {QPoint(20, 300), QPoint(300, 68), QPoint(100, 540), QPoint(700, 450)}) {
            QVERIFY2(shot.pixelColor(spot) == QColor(200, 220, 250),
                     qPrintable(QStringLiteral("at %1,%2: %3")
                                    .arg(spot.x())
                                    .arg(spot.y())
                                    .arg(shot.pixelColor(spot).name())));
        }
        // Beyond the controls the maximised window is background too.
        QCOMPARE(shot.pixelColor(QPoint(form.width() - 2, form.height() - 2)),
                 QColor(200, 220, 250));
        auto* list = sheet.Find<QListWidget>(QStringLiteral("ListBox1"));
        // The list below its last line shows only its background.
        const QPoint listInside = list->viewport()->mapTo(&form, QPoint(80, 265));
        QCOMPARE(shot.pixelColor(listInside), QColor(220, 250, 220));
        QCOMPARE(list->palette().color(QPalette::Base), distinct.color(QPalette::Midlight));
    }

#ifdef Q_OS_WIN
    // As the desktop shows it: the list's background on the screen is the
    // colour that Windows gives for the 3-D light (COLOR_3DLIGHT), not the
    // 3-D highlight's white.
    void helpListShowsTheDesktops3DLightOnTheScreen() {
        const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
        const QColor expected(GetRValue(light), GetGValue(light), GetBValue(light));
        const COLORREF highlight = ::GetSysColor(COLOR_3DHILIGHT);
        QVERIFY2(
            expected != QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)),
            "this desktop gives the 3-D light and highlight one colour: nothing to tell apart");
        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        auto* list = sheet.Find<QListWidget>(QStringLiteral("ListBox1"));
        const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
        const QPoint listInside = list->viewport()->mapTo(&form, QPoint(80, 265));
        const QPoint onScreen = listInside * screen.devicePixelRatio();
        QCOMPARE(screen.pixelColor(onScreen), expected);
    }
#endif

    void listLinesShowNoHoverTint_data() {
        AddHoverStyleRows();
    }

    // A line under the mouse looks no different; a click still selects it.
    void listLinesShowNoHoverTint() {
        QFETCH(bool, markHover);
        Sheet sheet;
        auto* list = sheet.Find<QListWidget>(QStringLiteral("ListBox1"));
        VerifyLineShowsNoHoverTint(*list, 4, markHover);
    }

    void scrollBars_data() {
        QTest::addColumn<QSize>("clientArea");
        QTest::addColumn<bool>("afterKlaar");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("793 wide fits") << QSize(793, 700) << false << false << false;
        QTest::newRow("792 wide scrolls sideways") << QSize(792, 700) << false << true << false;
        QTest::newRow("553 high fits before Klaar") << QSize(900, 553) << false << false << false;
        QTest::newRow("552 high scrolls before Klaar") << QSize(900, 552) << false << false << true;
        QTest::newRow("553 high scrolls after Klaar") << QSize(900, 553) << true << false << true;
        QTest::newRow("560 high scrolls after Klaar") << QSize(900, 560) << true << false << true;
        QTest::newRow("561 high fits after Klaar") << QSize(900, 561) << true << false << false;
        QTest::newRow("small in both ways") << QSize(400, 300) << false << true << true;
        QTest::newRow("large stays top-left") << QSize(1200, 900) << true << false << false;
    }

    void scrollBars() {
        QFETCH(QSize, clientArea);
        QFETCH(bool, afterKlaar);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        if (afterKlaar) {
            QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        }
        form.setWindowState(Qt::WindowNoState);
        form.resize(clientArea);
        QTRY_COMPARE(form.size(), clientArea);
        QTRY_COMPARE(form.horizontalScrollBar()->isVisible(), horizontal);
        QTRY_COMPARE(form.verticalScrollBar()->isVisible(), vertical);
        // Nothing is centred or stretched, whatever the room.
        QCOMPARE(InClientArea(sheet, sheet.Widget(QStringLiteral("Panel1"))), QPoint(56, 33));
        QCOMPARE(sheet.Widget(QStringLiteral("Panel1"))->size(), QSize(553, 480));
        QCOMPARE(sheet.Widget(QStringLiteral("ListBox1"))->size(), QSize(161, 273));
    }

    void focusedBoxScrollsIntoView_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("box");
        QTest::newRow("last box, bottom right") << 15 << 6;
        QTest::newRow("line 12 box 5") << 12 << 5;
    }

    void focusedBoxScrollsIntoView() {
        QFETCH(int, line);
        QFETCH(int, box);
        Sheet sheet;
        AnswerSheetWindow& form = sheet.Form();
        form.setWindowState(Qt::WindowNoState);
        form.resize(300, 200);
        QTRY_VERIFY(form.verticalScrollBar()->isVisible());
        QCOMPARE(form.verticalScrollBar()->value(), 0);

        const auto inView = [&form](const QWidget* widget) {
            const QRect rect(widget->mapTo(form.viewport(), QPoint(0, 0)), widget->size());
            return form.viewport()->rect().contains(rect);
        };
        QLineEdit* target = sheet.Box(line, box);
        QVERIFY(!inView(target));
        // Reached with Shift+Tab from the first box, as a participant would.
        const int steps = 90 - static_cast<int>(BoxIndex(line, box));
        for (int step = 0; step < steps; ++step) {
            PressKey(sheet.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(inView(target));
        // And back to the first box with Tab, which comes back into view too.
        for (int step = 0; step < steps; ++step) {
            PressKey(sheet.Window(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), sheet.Box(1, 1));
        QVERIFY(inView(sheet.Box(1, 1)));
    }
};

}  // namespace woordreeks::testing

QTEST_MAIN(woordreeks::testing::AnswerSheetLayoutTest)
#include "AnswerSheetLayoutTest.moc"
