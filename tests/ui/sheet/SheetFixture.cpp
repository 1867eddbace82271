#include "SheetFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace sheettest {

Sheet::Sheet() : previousCurrent_(QDir::currentPath()) {
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path())) {
        qFatal("no temporary working directory");
    }
    form_ = std::make_unique<TForm2>();
    form_->showMaximized();
    if (!QTest::qWaitForWindowActive(form_.get())) {
        qFatal("the answer sheet never became the active window");
    }
    // The platform maximises after the first show; until then the sheet has
    // its small restored size, with scroll bars.
    const bool settled = QTest::qWaitFor([this] {
        return !form_->horizontalScrollBar()->isVisible() &&
               !form_->verticalScrollBar()->isVisible();
    });
    if (!settled) {
        qFatal("the maximised answer sheet does not show all of its controls");
    }
}

Sheet::~Sheet() {
    form_.reset();
    QDir::setCurrent(previousCurrent_);
}

QWindow* Sheet::Window() const {
    return form_->windowHandle();
}

QLineEdit* Sheet::Box(int line, int box) const {
    return Find<QLineEdit>(QStringLiteral("Edit%1_%2").arg(line).arg(box));
}

QWidget* Sheet::Widget(const QString& name) const {
    if (form_->objectName() == name) {
        return form_.get();
    }
    auto* found = form_->findChild<QWidget*>(name);
    if (found == nullptr) {
        qFatal("no widget named %s", qPrintable(name));
    }
    return found;
}

void Sheet::WriteFile(const char* name, const QByteArray& bytes) const {
    QFile file(dir_.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", name);
    }
}

QByteArray Sheet::ReadFile(const char* name) const {
    QFile file(dir_.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    // An empty file reads as an empty, not a null, array.
    return bytes.isNull() ? QByteArray("") : bytes;
}

void Sheet::RemoveFile(const char* name) const {
    QFile::remove(dir_.filePath(QString::fromLatin1(name)));
}

void PressKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window, key, modifiers);
}

void TypeText(QWindow* window, const QString& asciiText) {
    for (const QChar character : asciiText) {
        QTest::keyClick(window, character.toLatin1());
    }
}

void TypeInto(QWidget* box, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

QByteArray KeyFile(const std::map<int, QByteArray>& words) {
    QByteArray bytes;
    for (int line = 1; line <= 60; ++line) {
        const auto word = words.find(line);
        bytes += word != words.end()
                     ? word->second
                     : QByteArray("W") + QByteArray::number(line).rightJustified(2, '0');
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray ExampleKey() {
    return KeyFile({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}});
}

void FillExample(const Sheet& sheet) {
    struct Answer {
        int line;
        int box;
        const char* text;
    };
    static constexpr Answer answers[] = {
        {1, 1, "boom"}, {1, 2, "fiets"}, {1, 3, "huis"}, {2, 1, "W05"},  {2, 2, "W04"},
        {4, 1, "w11"},  {4, 2, "w12"},   {4, 3, "w13"},  {13, 1, "W49"}, {13, 2, " w 50"},
    };
    for (const Answer& answer : answers) {
        QLineEdit* box = sheet.Box(answer.line, answer.box);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, QString::fromLatin1(answer.text));
    }
}

void WriteExampleFiles(const Sheet& sheet) {
    sheet.WriteFile("corword.txt", ExampleKey());
    sheet.WriteFile("vketres.txt", ExampleParticipant);
    sheet.WriteFile("ketres.txt", ExampleResultsBefore);
}

MessageBoxCatcher::MessageBoxCatcher() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxCatcher::Poll);
    timer_.start(10);
}

void MessageBoxCatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == last_) {
        return;
    }
    last_ = box;
    texts_ << box->text();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}

}  // namespace sheettest
