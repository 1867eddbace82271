// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;

namespace woordreeks::testing {

// What a message box showed.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool becameActive = false;
};

// While it lives, records every message box as it shows, makes it the active
// window, runs whileShown, and then presses its OK button (or rejects it when
// it has none, so that a wrong box cannot hang the test), then runs
// afterDismissed.
class MessageBoxCatcher : public QObject {
  public:
    MessageBoxCatcher();
    ~MessageBoxCatcher() override;
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const QList<ShownBox>& Boxes() const { return boxes_; }
    // The texts of the boxes, in the order they showed.
    QStringList Texts() const;

    std::function<void()> whileShown;
    std::function<void()> afterDismissed;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<ShownBox> boxes_;
};

}  // namespace woordreeks::testing
