// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetFixture.h"

#include "support/SheetData.h"
#include "support/WorkFolder.h"
#include "ui/InstructionsWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <map>

namespace woordreeks::testing {

Sheet::Sheet() {
    if (!dir_.isValid()) {
        qFatal("no temporary folder");
    }
    program_ = std::make_unique<Program>(WorkFiles(dir_.path()));
    connect(program_.get(), &Program::EndRequested, this, &Sheet::CountEndRequest);
    program_->ShowAnswerSheet();
    AnswerSheetWindow* form = program_->AnswerSheet();
    if (!QTest::qWaitForWindowActive(form)) {
        qFatal("the answer sheet never became the active window");
    }
    // The platform maximises after the first show; until then the sheet has
    // its small restored size, with scroll bars.
    const bool settled = QTest::qWaitFor([form] {
        return !form->horizontalScrollBar()->isVisible() && !form->verticalScrollBar()->isVisible();
    });
    if (!settled) {
        qFatal("the maximised answer sheet does not show all of its controls");
    }
}

Sheet::~Sheet() {
    program_.reset();
}

void Sheet::CountEndRequest() {
    if (++endRequests_ == 1) {
        sheetVisibleAtEnd_ = program_->AnswerSheet() != nullptr && Form().isVisible();
    }
}

QWindow* Sheet::Window() const {
    return Form().windowHandle();
}

QLineEdit* Sheet::Box(int line, int box) const {
    return Find<QLineEdit>(QStringLiteral("Edit%1_%2").arg(line).arg(box));
}

QWidget* Sheet::Widget(const QString& name) const {
    if (Form().objectName() == name) {
        return &Form();
    }
    auto* found = Form().findChild<QWidget*>(name);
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

QString NameOf(const QWidget* widget) {
    return widget == nullptr ? QStringLiteral("nothing") : widget->objectName();
}

QByteArray ExampleKey() {
    return QByteArray::fromStdString(
        KeyFileBytes(KeyWords({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}})));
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

}  // namespace woordreeks::testing
