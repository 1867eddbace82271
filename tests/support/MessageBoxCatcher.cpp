// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MessageBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace woordreeks::testing {

MessageBoxCatcher::MessageBoxCatcher() {
    QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxCatcher::~MessageBoxCatcher() {
    QCoreApplication::instance()->removeEventFilter(this);
}

QStringList MessageBoxCatcher::Texts() const {
    QStringList texts;
    for (const ShownBox& box : boxes_) {
        texts << box.text;
    }
    return texts;
}

bool MessageBoxCatcher::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show) {
        return false;
    }
    ShownBox shown;
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.standardButtons = box->standardButtons();
    shown.buttonCount = box->buttons().size();
    shown.modality = box->windowModality();
    shown.textFormat = box->textFormat();
    boxes_.append(shown);
    const qsizetype index = boxes_.size() - 1;
    QTimer::singleShot(0, box, [this, index, box = QPointer<QMessageBox>(box)] {
        // Window managers activate a modal box as it maps; the offscreen
        // platform leaves that to the program.
        box->activateWindow();
        boxes_[index].becameActive =
            QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
        if (whileShown) {
            whileShown();
        }
        if (box.isNull()) {
            return;
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
        if (afterDismissed) {
            afterDismissed();
        }
    });
    return false;
}

}  // namespace woordreeks::testing
