#pragma once

#include <QWidget>

class QCloseEvent;
class QListWidget;
class QLabel;
class QPushButton;

// The instructions screen, the program's main window: a title, 24 lines of
// instructions and "OK", which leads on to the answer sheet. Closing it,
// visible or hidden, ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // "OK": hides this window and shows the answer sheet, maximised, in front
    // and active.
    void Button1Click();

  protected:
    // Puts the end of the event loop into the event queue; the window itself
    // is left as it is, since the end takes every window with it.
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
};

// The one instance, set when it is created; valid until the program ends.
extern TForm1* Form1;
