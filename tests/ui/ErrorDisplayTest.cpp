// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IoError.h"
#include "support/GuiTestMain.h"
#include "support/MessageBoxCatcher.h"
#include "ui/ErrorDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace woordreeks::testing {
namespace {

// The name of this test program, and so the title of its error boxes.
const QString Title = QStringLiteral("ui_error_display_test");

enum class Failure { Io, Runtime, NotStandard };

[[noreturn]] void Throw(Failure failure, int code, const QString& message) {
    switch (failure) {
        case Failure::Io:
            throw IoError(code);
        case Failure::Runtime:
            throw std::runtime_error(message.toStdString());
        case Failure::NotStandard:
            break;
    }
    throw 42;
}

// An object whose event handling fails, with no guard of its own.
class FailingReceiver : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw IoError(3);
        }
        return QObject::event(event);
    }
};

}  // namespace

}  // namespace woordreeks::testing

Q_DECLARE_METATYPE(woordreeks::testing::Failure)

namespace woordreeks::testing {

class ErrorDisplayTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a letter") << "File not found"
                                          << "File not found.";
        QTest::newRow("ends in a digit") << "I/O error 32"
                                         << "I/O error 32.";
        QTest::newRow("ends in a full stop") << "Klaar."
                                             << "Klaar.";
        QTest::newRow("ends in an exclamation mark (33)") << "Hallo!"
                                                          << "Hallo!";
        QTest::newRow("ends in a closing parenthesis (41)") << "x)"
                                                            << "x)";
        QTest::newRow("ends in a hyphen (45)") << "hoofd-"
                                               << "hoofd-";
        QTest::newRow("ends in a blank") << "abc "
                                         << "abc ";
        QTest::newRow("ends in a control character") << "regel\n"
                                                     << "regel\n";
        QTest::newRow("ends in a slash (47)") << "pad/"
                                              << "pad/.";
        QTest::newRow("ends in a colon (58)") << "fout:"
                                              << "fout:.";
        QTest::newRow("ends beyond ASCII") << "café"
                                           << "café.";
        QTest::newRow("a lone full stop") << "."
                                          << ".";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFullStop(message), shown);
    }

    void guardedFailureShowsOneBox_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file") << Failure::Io << 2 << QString() << "File not found.";
        QTest::newRow("access denied") << Failure::Io << 5 << QString() << "File access denied.";
        QTest::newRow("other system error") << Failure::Io << 32 << QString() << "I/O error 32.";
        QTest::newRow("message with its own full stop") << Failure::Runtime << 0 << "Klaar."
                                                        << "Klaar.";
        QTest::newRow("empty message") << Failure::Runtime << 0 << ""
                                       << "";
        QTest::newRow("markup is shown as typed") << Failure::Runtime << 0 << "<b>vet</b>"
                                                  << "<b>vet</b>.";
        QTest::newRow("failure without a message") << Failure::NotStandard << 0 << QString() << "";
    }

    void guardedFailureShowsOneBox() {
        QFETCH(Failure, failure);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, text);

        MessageBoxCatcher watcher;
        QPushButton button;
        connect(&button, &QPushButton::clicked, &button,
                Guarded([&] { Throw(failure, code, message); }));
        button.click();

        QCOMPARE(watcher.Boxes().size(), 1);
        const ShownBox& box = watcher.Boxes().front();
        QCOMPARE(box.title, Title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.textFormat, Qt::PlainText);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void eventLoopGoesOnAfterFailure() {
        MessageBoxCatcher watcher;
        QEventLoop loop;
        bool ranAfterBox = false;
        // Only an event loop that is still running after the box can take
        // this timer; one that the failure ended returns another code.
        watcher.afterDismissed = [&] {
            QTimer::singleShot(20, &loop, [&] {
                ranAfterBox = true;
                loop.exit(7);
            });
        };
        QTimer::singleShot(0, &loop, Guarded([] { throw IoError(2); }));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &loop, [&] { loop.exit(99); });
        watchdog.start(5000);

        QCOMPARE(loop.exec(), 7);
        QVERIFY(ranAfterBox);
        QCOMPARE(watcher.Boxes().size(), 1);
        QCOMPARE(watcher.Boxes().front().text, QStringLiteral("File not found."));
    }

    void unguardedFailureIsCaughtByTheApplication() {
        MessageBoxCatcher watcher;
        QEventLoop loop;
        FailingReceiver receiver;
        watcher.afterDismissed = [&] { QTimer::singleShot(20, &loop, [&] { loop.exit(7); }); };
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &loop, [&] { loop.exit(99); });
        watchdog.start(5000);

        QCOMPARE(loop.exec(), 7);
        QCOMPARE(watcher.Boxes().size(), 1);
        QCOMPARE(watcher.Boxes().front().title, Title);
        QCOMPARE(watcher.Boxes().front().text, QStringLiteral("Invalid filename."));
        QCOMPARE(watcher.Boxes().front().icon, QMessageBox::Critical);
    }

    void focusAndActiveWindowComeBack() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        second->setText(QStringLiteral("bewaard"));
        connect(second, &QLineEdit::returnPressed, second, Guarded([] { throw IoError(5); }));
        window.show();
        second->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), second);

        MessageBoxCatcher watcher;
        QWidget* focusWhileShown = nullptr;
        watcher.whileShown = [&] { focusWhileShown = QApplication::focusWidget(); };
        QTest::keyClick(second, Qt::Key_Return);

        QCOMPARE(watcher.Boxes().size(), 1);
        // The box really took the activation and the focus away.
        QVERIFY(watcher.Boxes().front().becameActive);
        QVERIFY(focusWhileShown != second);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(second->text(), QStringLiteral("bewaard"));
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::ErrorDisplayTest)

#include "ErrorDisplayTest.moc"
