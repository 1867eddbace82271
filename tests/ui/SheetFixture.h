// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/AnswerSheetWindow.h"
#include "ui/Program.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLineEdit;
class QWindow;

namespace woordreeks::testing {

// A fresh answer sheet, shown maximised and active as the program shows it
// after "OK", saving into a temporary folder of its own. The program's event
// loop never runs, so its requests to end are only counted. Setup failures
// end the test program, since no test can run on without the window.
class Sheet : public QObject {
  public:
    Sheet();
    ~Sheet() override;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    AnswerSheetWindow& Form() const { return *program_->AnswerSheet(); }
    const Program& TheProgram() const { return *program_; }
    QWindow* Window() const;
    QLineEdit* Box(int line, int box) const;
    QWidget* Widget(const QString& name) const;
    template <typename T>
    T* Find(const QString& name) const {
        T* found = qobject_cast<T*>(Widget(name));
        if (found == nullptr) {
            qFatal("%s is not of the expected kind", qPrintable(name));
        }
        return found;
    }

    // How often the program asked to end, and whether the sheet still
    // showed the first time.
    int EndRequests() const { return endRequests_; }
    bool SheetVisibleAtEndRequest() const { return sheetVisibleAtEnd_; }

    void WriteFile(const char* name, const QByteArray& bytes) const;
    // The whole file; a null array when it does not exist.
    QByteArray ReadFile(const char* name) const;
    void RemoveFile(const char* name) const;

  private:
    void CountEndRequest();

    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    int endRequests_ = 0;
    bool sheetVisibleAtEnd_ = false;
};

// Keys as the participant's keyboard sends them: to the window, which hands
// them to whatever has the focus (or keeps them when nothing has).
void PressKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(QWindow* window, const QString& asciiText);
// Any text, one key per character, straight to a box.
void TypeInto(QWidget* box, const QString& text);
// The name of a control, or "nothing".
QString NameOf(const QWidget* widget);

// A small sheet scored by hand, against ExampleKey():
//   line 1  (key BOOM FIETS HUIS)  "boom" "fiets" "huis"  -> 3 any, 3 right, span 3 (block 1)
//   line 2  (key W04 W05)          "W05" "W04"            -> 2 any, 0 right
//   line 4  (key W11 W12 W13)      "w11" "w12" "w13"      -> 3 any, 3 right, span 3 (block 2)
//   line 13 (key W49 W50)          "W49" " w 50"          -> 2 any, 2 right, span 2 (block 3)
// Scores 10, 8, 8, 3, 3, 2. Every other box stays empty.
QByteArray ExampleKey();
void FillExample(const Sheet& sheet);
// The participant record file before the save, and what the save makes of both files.
inline constexpr char ExampleParticipant[] = "P017\r\n";
inline constexpr char ExampleResultsBefore[] = "P001,1,1,0,0,0,0,\r\n";
inline constexpr char ExampleResultsLine[] = "P017,10,8,8,3,3,2,\r\n";
inline constexpr char ExampleScoreLines[] = "10\r\n8\r\n8\r\n3\r\n3\r\n2\r\n";
// All three files of the example in the sheet's folder.
void WriteExampleFiles(const Sheet& sheet);

}  // namespace woordreeks::testing
