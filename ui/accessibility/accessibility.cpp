// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>

#include "accessiblelineedit.h"
#include "announcer.h"
#include "optionbutton.h"

namespace ombrafot {

namespace {

// The group among window's children that holds button, if any.
AccessibleGroup *GroupOf(const QObject *button)
{
    const QObject *window = button->parent();
    if (window == nullptr) {
        return nullptr;
    }
    for (AccessibleGroup *group : window->findChildren<AccessibleGroup *>(Qt::FindDirectChildrenOnly)) {
        if (group->Contains(button)) {
            return group;
        }
    }
    return nullptr;
}

// A window built directly on QWidget, as a window, with its grouped option
// buttons inside their groups: each group takes the place of its first
// button among the window's children.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = Children();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> Children() const
    {
        const QList<AccessibleGroup *> groups = widget()->findChildren<AccessibleGroup *>(Qt::FindDirectChildrenOnly);
        QList<QAccessibleInterface *> children;
        QList<AccessibleGroup *> placed;
        const int count = QAccessibleWidget::childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child == nullptr) {
                continue;
            }
            AccessibleGroup *group = nullptr;
            for (AccessibleGroup *candidate : groups) {
                if (candidate->Contains(child->object())) {
                    group = candidate;
                }
            }
            if (group == nullptr) {
                children.append(child);
            } else if (!placed.contains(group)) {
                placed.append(group);
                children.append(QAccessible::queryAccessibleInterface(group));
            }
        }
        return children;
    }
};

class GroupInterface : public QAccessibleObject {
public:
    explicit GroupInterface(AccessibleGroup *group) : QAccessibleObject(group) {}

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Group()->parent()); }

    QAccessibleInterface *child(int index) const override
    {
        const auto &buttons = Group()->Buttons();
        if (index < 0 || index >= buttons.size() || buttons.at(index) == nullptr) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(buttons.at(index));
    }

    int childCount() const override { return static_cast<int>(Group()->Buttons().size()); }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == nullptr) {
            return -1;
        }
        const auto &buttons = Group()->Buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i) == child->object()) {
                return i;
            }
        }
        return -1;
    }

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Group()->Name() : QString(); }

    QAccessible::Role role() const override { return QAccessible::Grouping; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        for (const auto &button : Group()->Buttons()) {
            if (button != nullptr && button->isVisible()) {
                state.invisible = false;
            }
        }
        return state;
    }

    // The buttons' bounds together, on the screen.
    QRect rect() const override
    {
        QRect bounds;
        for (const auto &button : Group()->Buttons()) {
            if (button != nullptr && button->isVisible()) {
                bounds |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            }
        }
        return bounds;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *button = child(i);
            if (button != nullptr && button->rect().contains(x, y)) {
                return button;
            }
        }
        return nullptr;
    }

    QWindow *window() const override
    {
        auto *window = qobject_cast<QWidget *>(Group()->parent());
        return window != nullptr ? window->windowHandle() : nullptr;
    }

    // No label relation to the caption: Orca would read the caption's text
    // for the group, with its closing colon, which the speech server reads
    // out as "due punti". The name is the caption without it.

private:
    AccessibleGroup *Group() const { return static_cast<AccessibleGroup *>(object()); }
};

// The window's option buttons, as Qt reports radio buttons, but inside their
// group where they have one, and selected through the screen reader as by a
// click (Qt 6.4 toggles the button, which raises no click, and the window
// computes on clicks).
class OptionButtonInterface : public QAccessibleWidget {
public:
    explicit OptionButtonInterface(OptionButton *button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAccessibleInterface *parent() const override
    {
        if (AccessibleGroup *group = GroupOf(object())) {
            return QAccessible::queryAccessibleInterface(group);
        }
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty()) {
                name = Button()->text();
                name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
                name.remove(QLatin1Char('&'));
                name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            }
            return name;
        }
        if (t == QAccessible::Description) {
            // Its place in its group, as Orca says it of a list item: Qt 6.4
            // has no member-of relation, which Orca counts for option buttons.
            const QString description = QAccessibleWidget::text(t);
            AccessibleGroup *group = GroupOf(object());
            if (!description.isEmpty() || group == nullptr) {
                return description;
            }
            const auto &buttons = group->Buttons();
            const auto place = std::find(buttons.begin(), buttons.end(), Button());
            return QStringLiteral("%1 di %2").arg(std::distance(buttons.begin(), place) + 1).arg(buttons.size());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (!widget()->isEnabled()) {
            return;
        }
        if (actionName == toggleAction()) {
            Button()->click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    QAbstractButton *Button() const { return static_cast<QAbstractButton *>(widget()); }
};

// The announcer and its text are in view exactly while it speaks, in the
// window it speaks for.
class AnnouncerPartInterface : public QAccessibleObject {
public:
    AnnouncerPartInterface(QObject *object, Announcer *announcer) : QAccessibleObject(object), announcer_(announcer) {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !announcer_->Showing();
        return state;
    }

    QWindow *window() const override { return announcer_->Window()->windowHandle(); }

protected:
    Announcer *Speaker() const { return announcer_; }

private:
    Announcer *announcer_;
};

// Announcer: a notification that is hidden until it has something to say,
// with its text as the one label inside. Its parent is the application, not
// its window, as for a desktop notification: Orca speaks a notification that
// belongs to a dialog after the dialog's name and every label in it, which
// in the multi-filter window is a paragraph before each result.
class AnnouncerInterface : public AnnouncerPartInterface {
public:
    explicit AnnouncerInterface(Announcer *announcer) : AnnouncerPartInterface(announcer, announcer) {}

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Speaker()->TextObject()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child->object() == Speaker()->TextObject() ? 0 : -1;
    }
    // Without a name of its own: Orca would speak it before the label.
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
};

class AnnouncementTextInterface : public AnnouncerPartInterface {
public:
    explicit AnnouncementTextInterface(AnnouncementText *text)
        : AnnouncerPartInterface(text, static_cast<Announcer *>(text->parent()))
    {
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Speaker()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Speaker()->Text() : QString(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
};

QAccessibleInterface *Interface(const QString &key, QObject *object)
{
    // Each interface is given for the object's own class only, so that a
    // class derived from it elsewhere keeps what Qt gives it.
    const QLatin1String className(object->metaObject()->className());
    if (key != className) {
        return nullptr;
    }
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        // Dialogs and Qt's other windows keep their roles.
        if (widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject) {
            return new WindowInterface(widget);
        }
        if (auto *lineEdit = qobject_cast<QLineEdit *>(widget); lineEdit != nullptr && key == u"QLineEdit") {
            return new AccessibleLineEdit(lineEdit);
        }
        if (auto *button = qobject_cast<OptionButton *>(widget)) {
            return new OptionButtonInterface(button);
        }
        return nullptr;
    }
    if (auto *group = qobject_cast<AccessibleGroup *>(object)) {
        return new GroupInterface(group);
    }
    if (auto *announcer = qobject_cast<Announcer *>(object)) {
        return new AnnouncerInterface(announcer);
    }
    if (auto *text = qobject_cast<AnnouncementText *>(object)) {
        return new AnnouncementTextInterface(text);
    }
    return nullptr;
}

// Qt 6.4's AT-SPI bridge starts sending only once its connection to the
// accessibility bus is made, which it asks for at start-up and gets later,
// from the event loop; what happens before is never sent. On a busy machine
// the main window can be shown, activated by the window manager and focused
// before that, and a screen reader that was already running then says
// nothing at all until the user presses a key. So when accessibility comes
// on, the active window and the focused control are told again, once the
// bridge has finished setting itself up (it does so right after telling the
// observers). Where the window manager activates the window later, there is
// no active window yet and nothing is repeated.
class FocusRetold : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active || qApp == nullptr) {
            return;
        }
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (QWidget *window = QApplication::activeWindow()) {
                    QAccessible::State activated;
                    activated.active = true;
                    QAccessibleStateChangeEvent windowEvent(window, activated);
                    QAccessible::updateAccessibility(&windowEvent);
                }
                if (QWidget *focus = QApplication::focusWidget()) {
                    QAccessibleEvent focusEvent(focus, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focusEvent);
                }
            },
            Qt::QueuedConnection);
    }
};

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(Interface);
    static FocusRetold focusRetold;
    QAccessible::installActivationObserver(&focusRetold);
}

void KeepAccessibilityOn()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
#endif
}

namespace {

constexpr char kPlainDescription[] = "ombrafotPlainDescription";
constexpr char kInvalid[] = "ombrafotInvalidEntry";

}  // namespace

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_WASM) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define OMBRAFOT_RENEW_SHOWN_FOR_ATSPI_VISIBLE_STATE 1
#endif

namespace {

#ifdef OMBRAFOT_RENEW_SHOWN_FOR_ATSPI_VISIBLE_STATE
// Workaround for Qt 6.4's AT-SPI bridge sending "showing" and never
// "visible" when a widget is shown (see RenewWhenShown). The widget's Show
// event comes before Qt tells the screen reader, so that the news goes out
// from the new object already.
class RenewedWhenShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && QAccessible::isActive()) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(watched)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
            }
        }
        return false;
    }
};
#endif

}  // namespace

void RenewWhenShown(QWidget *label)
{
#ifdef OMBRAFOT_RENEW_SHOWN_FOR_ATSPI_VISIBLE_STATE
    label->installEventFilter(new RenewedWhenShown(label));
#else
    Q_UNUSED(label);
#endif
}

void SetInvalidEntry(QWidget *box, const QString &accepts)
{
    QVariant plain = box->property(kPlainDescription);
    if (!plain.isValid()) {
        plain = box->accessibleDescription().isEmpty() ? box->toolTip() : box->accessibleDescription();
        box->setProperty(kPlainDescription, plain);
    }
    box->setProperty(kInvalid, !accepts.isEmpty());
    const QString description =
        accepts.isEmpty() ? plain.toString()
                          : QStringLiteral("Valore non valido, %1. %2").arg(accepts, plain.toString()).trimmed();
    if (box->accessibleDescription() != description) {
        box->setAccessibleDescription(description);
    }
}

bool IsInvalidEntry(const QWidget *box) { return box->property(kInvalid).toBool(); }

AccessibleGroup::AccessibleGroup(QLabel *caption, const QList<QAbstractButton *> &buttons)
    : QObject(caption->parent()), caption_(caption)
{
    for (QAbstractButton *button : buttons) {
        buttons_.append(button);
    }
    setObjectName(caption->objectName() + QStringLiteral("_Gruppo"));
}

QString AccessibleGroup::Name() const
{
    if (caption_ == nullptr) {
        return QString();
    }
    QString name = caption_->text().trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

bool AccessibleGroup::Contains(const QObject *button) const
{
    for (const auto &member : buttons_) {
        if (member != nullptr && member == button) {
            return true;
        }
    }
    return false;
}

}  // namespace ombrafot
