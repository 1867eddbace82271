#pragma once

#include "ui/ErrorDisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs a QtTest object under the program's own application object, so that
// the title, the event net and the quit rules are those of the real program.
#define WOORDREEKS_GUI_TEST_MAIN(TestObject)    \
    int main(int argc, char** argv) {           \
        TApplication app(argc, argv);           \
        TestObject test;                        \
        return QTest::qExec(&test, argc, argv); \
    }

// Every file directly in dir with its bytes, to show that nothing was
// created, changed or removed.
inline QMap<QString, QByteArray> DirContents(const QString& dir) {
    QMap<QString, QByteArray> contents;
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile file(QDir(dir).filePath(name));
        contents.insert(name,
                        file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return contents;
}

// The three files a save works on, with contents that a stray write would
// change: a key without a final line end, a record file ending in Ctrl-Z.
inline bool SeedWorkFiles(const QString& dir) {
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("corword.txt"), QByteArray("HUIS\r\nBOOM\r\nFIETS")},
        {QStringLiteral("vketres.txt"), QByteArray("P017\r\n23\r\n\x1a")},
        {QStringLiteral("ketres.txt"), QByteArray("P016,22,52,47,38,14,12,12,\r\n")},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return false;
        }
    }
    return true;
}

// What an error box showed.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool becameActive = false;
};

// Records every message box as it shows, makes it the active window, runs
// whileShown, and then presses its OK button (or rejects it when it has none,
// so that a wrong box cannot hang the test).
class BoxWatcher : public QObject {
  public:
    BoxWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~BoxWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    QList<ShownBox> boxes;
    std::function<void()> whileShown;
    std::function<void()> afterDismissed;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show) {
            return false;
        }
        ShownBox shown;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.standardButtons = box->standardButtons();
        shown.buttonCount = box->buttons().size();
        shown.modality = box->windowModality();
        shown.textFormat = box->textFormat();
        boxes.append(shown);
        const qsizetype index = boxes.size() - 1;
        QTimer::singleShot(0, box, [this, index, box = QPointer<QMessageBox>(box)] {
            // Window managers activate a modal box as it maps; the offscreen
            // platform leaves that to the program.
            box->activateWindow();
            boxes[index].becameActive =
                QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
            if (whileShown) {
                whileShown();
            }
            if (box.isNull()) {
                return;
            }
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
            if (afterDismissed) {
                afterDismissed();
            }
        });
        return false;
    }
};
