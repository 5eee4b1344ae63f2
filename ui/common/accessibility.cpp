#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace ombrafot {

namespace {

QAccessibleInterface *WindowInterface(const QString &key, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Only for the window's own class, and only where that class derives
    // from QWidget itself: dialogs and Qt's other windows keep their roles.
    if (widget == nullptr || !widget->isWindow() || widget->metaObject()->superClass() != &QWidget::staticMetaObject ||
        key != QLatin1String(widget->metaObject()->className())) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(WindowInterface); }

}  // namespace ombrafot
