// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace woordreeks {
namespace {

constexpr const char* RoleProperty = "woordreeksAccessibleRole";

// Asked before Qt's own factories, for every class of the object from the
// most derived one on; answers only for widgets that were given a role.
QAccessibleInterface* InterfaceWithRole(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(InterfaceWithRole);
        return true;
    }();
    static_cast<void>(installed);
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

}  // namespace woordreeks
