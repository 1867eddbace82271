// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "results/SaveSheet.h"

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
    // The 90 texts as the boxes hold them, in line order.
    Utf16BoxTexts BoxTexts() const;

  Q_SIGNALS:
    // "OPSLAAN" was pressed: the texts are to be saved. The window itself
    // saves nothing and stays as it is.
    void SaveRequested();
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
};

}  // namespace woordreeks
