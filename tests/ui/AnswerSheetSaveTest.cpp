// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetFixture.h"

#include "support/MessageBoxCatcher.h"
#include "support/SheetData.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

namespace woordreeks::testing {
namespace {

// What a participant can see of every named control: shown or not, where,
// and its text.
QMap<QString, QString> Snapshot(const Sheet& sheet) {
    QMap<QString, QString> seen;
    QWidget* client = sheet.Widget(QStringLiteral("Panel1"))->parentWidget();
    for (const QWidget* widget : client->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() ||
            widget->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            text = edit->text() + (edit->isReadOnly() ? QStringLiteral(" read-only") : QString());
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            text = button->text();
        }
        const QRect rect = widget->geometry();
        seen.insert(widget->objectName(), QStringLiteral("%1 %2,%3 %4x%5 %6 '%7'")
                                              .arg(widget->isHidden() ? "hidden" : "shown")
                                              .arg(rect.x())
                                              .arg(rect.y())
                                              .arg(rect.width())
                                              .arg(rect.height())
                                              .arg(widget->isEnabled() ? "enabled" : "disabled")
                                              .arg(text));
    }
    return seen;
}

void CheckConfirming(const Sheet& sheet) {
    QVERIFY(!sheet.Widget(QStringLiteral("Label2"))->isVisible());
    QVERIFY(!sheet.Widget(QStringLiteral("Button3"))->isVisible());
    QVERIFY(sheet.Widget(QStringLiteral("Label3"))->isVisible());
    QVERIFY(sheet.Widget(QStringLiteral("Button2"))->isVisible());
}

}  // namespace

class AnswerSheetSaveTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void klaarOnEmptySheetChangesOnlyPromptAndButton() {
        Sheet sheet;
        sheet.WriteFile("ketres.txt", "");
        const QMap<QString, QString> before = Snapshot(sheet);
        QVERIFY(before.size() > 90);

        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);

        CheckConfirming(sheet);
        const QMap<QString, QString> after = Snapshot(sheet);
        QCOMPARE(after.keys(), before.keys());
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (after.value(it.key()) != it.value()) {
                changed << it.key();
            }
        }
        changed.sort();
        QCOMPARE(changed, QStringList({"Button2", "Button3", "Label2", "Label3"}));
        QVERIFY(sheet.Form().isVisible());
        QCOMPARE(sheet.ReadFile("ketres.txt"), QByteArray(""));
    }

    void successfulSaveWritesBothFilesAndCloses() {
        Sheet sheet;
        WriteExampleFiles(sheet);
        FillExample(sheet);
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        {
            MessageBoxCatcher catcher;
            QTest::mouseClick(sheet.Widget(QStringLiteral("Button2")), Qt::LeftButton);
            QCOMPARE(catcher.Texts(), QStringList());
        }
        QCOMPARE(sheet.ReadFile("ketres.txt"),
                 QByteArray(ExampleResultsBefore) + ExampleResultsLine);
        QCOMPARE(sheet.ReadFile("vketres.txt"), QByteArray(ExampleParticipant) + ExampleScoreLines);
        QCOMPARE(sheet.ReadFile("corword.txt"), ExampleKey());
        QVERIFY(!sheet.Form().isVisible());
        // The program asked to end once, as soon as the save returned and
        // before the sheet went.
        QCOMPARE(sheet.EndRequests(), 1);
        QVERIFY(sheet.SheetVisibleAtEndRequest());
    }

    void wordChangedAfterKlaarIsSaved() {
        Sheet sheet;
        WriteExampleFiles(sheet);
        FillExample(sheet);
        // Saved as it stands, "xxx" would make the line 1 scores 2, 2, 0:
        // "P017,9,7,5,0,3,2,".
        sheet.Box(1, 1)->setText(QStringLiteral("xxx"));
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        // Tab enters Edit1_1 with its word selected; typing replaces it.
        PressKey(sheet.Window(), Qt::Key_Tab);
        TypeText(sheet.Window(), QStringLiteral("boom"));
        QCOMPARE(sheet.Box(1, 1)->text(), QStringLiteral("boom"));
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(sheet.ReadFile("ketres.txt"),
                 QByteArray(ExampleResultsBefore) + ExampleResultsLine);
    }

    void everyBoxReachesTheSaveInLineOrder() {
        // Every key word in its own box scores full marks only when each box
        // hands its text on as its own line and position.
        Sheet sheet;
        sheet.WriteFile("corword.txt", QByteArray::fromStdString(KeyFileBytes()));
        sheet.WriteFile("vketres.txt", "P020\r\n");
        sheet.WriteFile("ketres.txt", "");
        const Windows1252BoxTexts texts = PerfectSheet();
        for (int line = 1; line <= 15; ++line) {
            for (int box = 1; box <= 6; ++box) {
                sheet.Box(line, box)->setText(QString::fromStdString(texts[BoxIndex(line, box)]));
            }
        }
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(sheet.ReadFile("ketres.txt"), QByteArray("P020,60,60,60,20,20,20,\r\n"));
        QVERIFY(!sheet.Form().isVisible());
    }

    void typedTextReachesTheKeyAsCodePageBytes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("keyWord");
        QTest::addColumn<QByteArray>("resultsLine");
        QTest::newRow("e acute is the byte 0xE9")
            << QString::fromUtf8("café") << QByteArray("CAF\xE9") << QByteArray("1,1,0,0,0,0,\r\n");
        QTest::newRow("not UTF-8") << QString::fromUtf8("café") << QByteArray("CAF\xC3\xA9")
                                   << QByteArray("0,0,0,0,0,0,\r\n");
        QTest::newRow("outside the code page becomes a question mark")
            << QString::fromUtf8("ca\u0109") << QByteArray("CA?") << QByteArray("1,1,0,0,0,0,\r\n");
    }

    void typedTextReachesTheKeyAsCodePageBytes() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, keyWord);
        QFETCH(QByteArray, resultsLine);
        Sheet sheet;
        sheet.WriteFile("corword.txt", QByteArray::fromStdString(
                                           KeyFileBytes(KeyWords({{1, keyWord.toStdString()}}))));
        sheet.WriteFile("vketres.txt", "");
        sheet.WriteFile("ketres.txt", "");
        TypeInto(sheet.Box(1, 1), typed);
        // Shown as typed; only the save converts.
        QCOMPARE(sheet.Box(1, 1)->text(), typed);
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(sheet.ReadFile("ketres.txt"), resultsLine);
    }

    void failedSaveKeepsTheSheetAndCanBeRetried_data() {
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<int>("retryKey");
        QTest::newRow("results table missing, retried with Return")
            << QByteArray("ketres.txt") << int(Qt::Key_Return);
        QTest::newRow("answer key missing, retried with Space")
            << QByteArray("corword.txt") << int(Qt::Key_Space);
        QTest::newRow("participant record missing, retried with Enter")
            << QByteArray("vketres.txt") << int(Qt::Key_Enter);
    }

    void failedSaveKeepsTheSheetAndCanBeRetried() {
        QFETCH(QByteArray, missing);
        QFETCH(int, retryKey);
        Sheet sheet;
        WriteExampleFiles(sheet);
        const QByteArray missingContent = sheet.ReadFile(missing.constData());
        sheet.RemoveFile(missing.constData());
        FillExample(sheet);
        QTest::mouseClick(sheet.Widget(QStringLiteral("Button3")), Qt::LeftButton);
        const QMap<QString, QString> before = Snapshot(sheet);
        QWidget* saveButton = sheet.Widget(QStringLiteral("Button2"));

        {
            MessageBoxCatcher catcher;
            QTest::mouseClick(saveButton, Qt::LeftButton);
            QCOMPARE(catcher.Texts().size(), 1);
            QVERIFY2(catcher.Texts().front().startsWith(QLatin1String("File not found")),
                     qPrintable(catcher.Texts().front()));
        }

        QVERIFY(sheet.Form().isVisible());
        QCOMPARE(sheet.EndRequests(), 0);
        CheckConfirming(sheet);
        QCOMPARE(Snapshot(sheet), before);
        QTRY_COMPARE(NameOf(QApplication::focusWidget()), QStringLiteral("Button2"));
        // Arrow keys leave the focus where it is, ready for another press.
        PressKey(sheet.Window(), Qt::Key_Down);
        QCOMPARE(NameOf(QApplication::focusWidget()), QStringLiteral("Button2"));
        const QMap<QByteArray, QByteArray> unchanged = {
            {"corword.txt", ExampleKey()},
            {"vketres.txt", ExampleParticipant},
            {"ketres.txt", ExampleResultsBefore},
        };
        for (auto file = unchanged.cbegin(); file != unchanged.cend(); ++file) {
            const QByteArray content = sheet.ReadFile(file.key().constData());
            if (file.key() == missing) {
                QVERIFY2(content.isNull(), "the save created the missing file");
            } else {
                QCOMPARE(content, file.value());
            }
        }

        sheet.WriteFile(missing.constData(), missingContent);
        {
            MessageBoxCatcher catcher;
            PressKey(sheet.Window(), static_cast<Qt::Key>(retryKey));
            QCOMPARE(catcher.Texts(), QStringList());
        }
        QVERIFY(!sheet.Form().isVisible());
        QCOMPARE(sheet.EndRequests(), 1);
        QCOMPARE(sheet.ReadFile("ketres.txt"),
                 QByteArray(ExampleResultsBefore) + ExampleResultsLine);
        QCOMPARE(sheet.ReadFile("vketres.txt"), QByteArray(ExampleParticipant) + ExampleScoreLines);
    }
};

}  // namespace woordreeks::testing

QTEST_MAIN(woordreeks::testing::AnswerSheetSaveTest)
#include "AnswerSheetSaveTest.moc"
