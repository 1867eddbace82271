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

// What the mouse did to a list by moving over one of its lines.
struct HoverResult {
    int hoverEvents = 0;    // hover events that reached the list's viewport
    int changedPixels = 0;  // pixels of the list that differ from before
};

// Moves the mouse to a spot beside the list and then onto the middle of line
// row, and compares the list's picture at both. The list keeps its own style,
// the desktop's, but for the call with markHover.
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

}  // namespace

void AddHoverStyleRows() {
    QTest::addColumn<bool>("markHover");
    QTest::newRow("the desktop's style") << false;
    QTest::newRow("a style that marks the line under the mouse") << true;
}

void VerifyLineShowsNoHoverTint(QListWidget& list, int row, bool markHover) {
    const HoverResult hover = HoverOverLine(list, row, markHover);
    if (markHover || list.viewport()->testAttribute(Qt::WA_Hover)) {
        QVERIFY(hover.hoverEvents > 0);
    }
    QCOMPARE(hover.changedPixels, 0);
    const QImage before = list.grab().toImage();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualItemRect(list.item(row)).center());
    QVERIFY(list.item(row)->isSelected());
    QVERIFY(list.grab().toImage() != before);
}

}  // namespace woordreeks::testing
