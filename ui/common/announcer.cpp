#include "announcer.h"

#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace ombrafot {

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Annunci"));
    textObject = new AnnouncementText(this);
    timer.setSingleShot(true);
    timer.setInterval(kPause);
    connect(&timer, &QTimer::timeout, this, &Announcer::Speak);
}

QWidget *Announcer::Window() const { return static_cast<QWidget *>(parent()); }

void Announcer::Watch(QLabel *label, const QString &caption) { results.append({label, caption, QString()}); }

void Announcer::WatchError(QLabel *label) { error = label; }

void Announcer::Changed() { timer.start(); }

void Announcer::Requested()
{
    requested = true;
    timer.start();
}

void Announcer::Say(const QString &spoken)
{
    said = spoken;
    timer.start();
}

void Announcer::Settle()
{
    timer.stop();
    requested = false;
    said.clear();
    Message();
}

bool Announcer::Shown(const Result &result) const
{
    return result.label != nullptr && result.label->isVisibleTo(Window()) && !result.label->text().isEmpty();
}

// What is to be said now, and from now on taken as heard.
QString Announcer::Message()
{
    QStringList parts;
    if (!said.isEmpty()) {
        parts << said;
        said.clear();
    }
    const bool all = requested;
    requested = false;
    if (error != nullptr && error->isVisibleTo(Window())) {
        if (all || !errorSpoken) {
            parts << error->text();
        }
        errorSpoken = true;
        // The results the error emptied (the time) are news once it goes,
        // even the same as before; the others only if they change.
        for (Result &result : results) {
            if (!Shown(result)) {
                result.spoken.clear();
            }
        }
        return parts.join(QStringLiteral(". "));
    }
    errorSpoken = false;
    for (Result &result : results) {
        if (!Shown(result)) {
            // A result out of sight is news when it comes back.
            result.spoken.clear();
            continue;
        }
        const QString spoken = result.caption + QStringLiteral(": ") + result.label->text();
        if (all || spoken != result.spoken) {
            parts << spoken;
        }
        result.spoken = spoken;
    }
    return parts.join(QStringLiteral(". "));
}

void Announcer::Speak()
{
    const QString message = Message();
    if (message.isEmpty() || !QAccessible::isActive()) {
        return;
    }
    text = message;
    // Hidden, its label renamed, shown: Orca speaks a notification when it
    // comes into view, with the label it holds then.
    showing = false;
    for (QObject *object : {static_cast<QObject *>(this), static_cast<QObject *>(textObject)}) {
        QAccessibleEvent hide(object, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
    }
    QAccessibleEvent name(textObject, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    showing = true;
    for (QObject *object : {static_cast<QObject *>(textObject), static_cast<QObject *>(this)}) {
        QAccessibleEvent show(object, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&show);
    }
#ifdef Q_OS_WIN
    // Qt 6.4's UI Automation raises a notification for a value change that
    // carries a text, from whichever element it is sent on; the window is
    // the element a Windows screen reader surely knows. Elsewhere the same
    // event would only be logged as one without a value.
    QAccessibleValueChangeEvent value(Window(), message);
    QAccessible::updateAccessibility(&value);
#endif
}

}  // namespace ombrafot
