#pragma once

#include "ui/Unit2.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>

class QLineEdit;
class QMessageBox;
class QWindow;

namespace sheettest {

// A fresh answer sheet, shown maximised and active as the program shows it,
// with a temporary folder of its own as the working directory. Setup failures
// end the test program, since no test can run on without the window.
class Sheet {
  public:
    Sheet();
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    TForm2& Form() const { return *form_; }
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

    void WriteFile(const char* name, const QByteArray& bytes) const;
    // The whole file; a null array when it does not exist.
    QByteArray ReadFile(const char* name) const;
    void RemoveFile(const char* name) const;

  private:
    QString previousCurrent_;
    QTemporaryDir dir_;
    std::unique_ptr<TForm2> form_;
};

// Keys as the participant's keyboard sends them: to the window, which hands
// them to whatever has the focus (or keeps them when nothing has).
void PressKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(QWindow* window, const QString& asciiText);
// Any text, one key per character, straight to a box.
void TypeInto(QWidget* box, const QString& text);

// A key file of 60 lines, each ending in CR LF: file line n holds "W" and n in
// two digits unless words gives it another word (bytes as they stand).
QByteArray KeyFile(const std::map<int, QByteArray>& words = {});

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
// All three files of the example in the working directory.
void WriteExampleFiles(const Sheet& sheet);

// While it lives, dismisses every message box that opens (with its OK button)
// and keeps the texts the boxes showed.
class MessageBoxCatcher : public QObject {
  public:
    MessageBoxCatcher();
    const QStringList& Texts() const { return texts_; }

  private:
    void Poll();

    QTimer timer_;
    QPointer<QMessageBox> last_;
    QStringList texts_;
};

}  // namespace sheettest
