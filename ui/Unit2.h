#pragma once

#include "core/TestLayout.h"

#include <QScrollArea>

#include <array>

class QCloseEvent;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The answer sheet: 15 lines of 6 boxes, "Klaar", then "OPSLAAN", which saves.
// The window is a scroll area so that a client area smaller than the fixed
// layout gets scroll bars; the layout itself never moves or stretches.
class TForm2 : public QScrollArea {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // "Klaar": swaps the first prompt and its button for the second ones.
    void Button3Click();
    // "OPSLAAN": saves the 90 texts; a success closes this window. A failure
    // throws the IoError on to the error display.
    void Button2Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab visit the 90 boxes only, in line order, wrapping.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs on every close of this window; closes the main window.
    void FormClose();
    // Makes the scrolled area as large as the controls that are showing, so
    // that the scroll bars follow the state.
    void FitClientArea();
    // Scrolls so that the whole of a box that gets the focus is in view.
    void ScrollIntoView(const QWidget* box);
    int BoxIndex(const QWidget* widget) const;

    QWidget* ClientArea;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QWidget* Panel1;
    QListWidget* ListBox1;
    QPushButton* Button2;
    QPushButton* Button3;
    // Edit1_1 to Edit15_6 in line order.
    std::array<QLineEdit*, woordreeks::BoxTotal> Boxes;
};

// The one instance, set when it is created; valid until the program ends.
extern TForm2* Form2;
