// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ListHover.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QListWidget>
#include <QObject>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QWindow>

namespace woordreeks::testing {
namespace {

class HoverMarkingStyle final : public QProxyStyle {
  public:
    HoverMarkingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelItemViewItem && option->state.testFlag(State_MouseOver)) {
            painter->fillRect(option->rect, QColor(255, 0, 255));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

class HoverCounter final : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

int ChangedPixels(const QImage& before, const QImage& after) {
    if (before.size() != after.size()) {
        return before.width() * before.height();
    }
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

}  // namespace

HoverResult HoverOverLine(QListWidget& list, int row, bool markHover) {
    HoverMarkingStyle marking;
    const bool hadHover = list.viewport()->testAttribute(Qt::WA_Hover);
    if (markHover) {
        list.setStyle(&marking);
        // As the Windows Vista style's polish does for every item view.
        list.viewport()->setAttribute(Qt::WA_Hover, true);
    }
    HoverCounter counter;
    list.viewport()->installEventFilter(&counter);
    QWindow* window = list.window()->windowHandle();
    auto inWindow = [&](QWidget* widget, QPoint point) {
        return window->mapFromGlobal(widget->mapToGlobal(point));
    };
    QTest::mouseMove(window, inWindow(&list, QPoint(list.width() + 10, list.height() / 2)));
    const QImage before = list.grab().toImage();
    const QRect line = list.visualItemRect(list.item(row));
    QTest::mouseMove(window, inWindow(list.viewport(), line.center()));
    const QImage over = list.grab().toImage();
    list.viewport()->removeEventFilter(&counter);
    // Off the list again, so that the list is left as it was found.
    QTest::mouseMove(window, inWindow(&list, QPoint(list.width() + 10, list.height() / 2)));
    if (markHover) {
        list.setStyle(nullptr);
        list.viewport()->setAttribute(Qt::WA_Hover, hadHover);
    }
    return {counter.count, ChangedPixels(before, over)};
}

}  // namespace woordreeks::testing
