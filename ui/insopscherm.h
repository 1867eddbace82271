#pragma once

#include <QWidget>

class QListWidget;
class QLabel;
class QPushButton;

// The instructions screen, the program's main window. Closing it, visible or
// hidden, ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // "OK": hides this window and shows the answer sheet.
    void Button1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Button1;
};

// The one instance, set when it is created; valid until the program ends.
extern TForm1* Form1;
