#pragma once

#include "SaveResults.h"

#include <QScrollArea>

class QCloseEvent;

// The answer sheet: 15 lines of 6 boxes, "Klaar", then "OPSLAAN", which saves.
class TForm2 : public QScrollArea {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    // "Klaar": swaps the first prompt and its button for the second ones.
    void Button3Click();
    // "OPSLAAN": saves the 90 texts; a success closes this window. A failure
    // throws the IoError on to the error display.
    void Button2Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Runs on every close of this window; closes the main window.
    void FormClose();

    woordreeks::SaveMemory saveMemory_;
};

// The one instance, set when it is created; valid until the program ends.
extern TForm2* Form2;
