// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace woordreeks {

// The instructions screen, the program's main window (objectName "Form1"): a
// title, 24 lines of instructions and "OK". Created with its restored size
// centred and its state maximised, not yet shown. It reads and writes no data.
class InstructionsWindow : public QWidget {
    Q_OBJECT

  public:
    explicit InstructionsWindow(QWidget* parent = nullptr);
    ~InstructionsWindow() override;

  Q_SIGNALS:
    // "OK" was pressed, by click, Enter or Space.
    void OkClicked();
    // The window is closing, visible or hidden, by any means; emitted before
    // it hides. Ending the program is the receiver's business.
    void Closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Layout;

    void SetUpWindow();
    void SetUpOkButton();

    QLabel* title_ = nullptr;
    QListWidget* instructionList_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

}  // namespace woordreeks
