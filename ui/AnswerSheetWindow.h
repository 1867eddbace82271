// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "results/SaveRun.h"

#include <QScrollArea>

#include <array>

class QCloseEvent;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace woordreeks {

// The answer sheet (objectName "Form2"): 15 lines of 6 boxes, "Klaar", then
// "OPSLAAN", which saves. The window is a scroll area so that a client area
// smaller than the fixed layout gets scroll bars; the layout itself never
// moves or stretches. Created hidden, with its restored size centred and its
// state maximised.
class AnswerSheetWindow : public QScrollArea {
    Q_OBJECT

  public:
    explicit AnswerSheetWindow(QWidget* parent = nullptr);
    ~AnswerSheetWindow() override;

    // "Klaar": swaps the first prompt and its button for the second ones.
    void DoneClicked();
    // "OPSLAAN": saves the 90 texts; a success emits Saved. A failure throws
    // the IoError on to the error display and leaves the window as it was.
    void SaveClicked();

  Q_SIGNALS:
    // The save succeeded, both result files are written and closed; the last
    // step of the save.
    void Saved();
    // The window is closing, by any means; emitted before it hides.
    void Closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab visit the 90 boxes only, in line order, wrapping.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Layout;

    void SetUpWindow();
    void CreateBoxes();
    void SetUpButtons();
    // Makes the scrolled area as large as the controls that are showing, so
    // that the scroll bars follow the state.
    void FitClientArea();
    // Scrolls so that the whole of a box that gets the focus is in view.
    void ScrollIntoView(const QWidget* box);
    int BoxIndex(const QWidget* widget) const;

    QWidget* clientArea_;
    QLabel* sheetTitle_ = nullptr;
    QLabel* testLabel_ = nullptr;
    QLabel* firstPrompt_ = nullptr;
    QLabel* secondPrompt_ = nullptr;
    QFrame* answerPanel_ = nullptr;
    QListWidget* helpList_ = nullptr;
    QPushButton* doneButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    // Edit1_1 to Edit15_6 in line order.
    std::array<QLineEdit*, BoxTotal> boxes_{};
    // What this run's presses of "OPSLAAN" appended: the sheet is built once
    // per run and lives until its end.
    SaveRun saveRun_;
};

}  // namespace woordreeks
