// SPDX-License-Identifier: MIT
#include "announcer.h"

#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace ombrafot {

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Annunci"));
    textObject_ = new AnnouncementText(this);
    timer_.setSingleShot(true);
    timer_.setInterval(kPause);
    connect(&timer_, &QTimer::timeout, this, &Announcer::Speak);
}

QWidget *Announcer::Window() const { return static_cast<QWidget *>(parent()); }

void Announcer::Watch(QLabel *label, const QString &caption) { results_.append({label, caption, QString()}); }

void Announcer::WatchError(QLabel *label) { error_ = label; }

void Announcer::Changed() { timer_.start(); }

void Announcer::Requested()
{
    requested_ = true;
    timer_.start();
}

void Announcer::Say(const QString &spoken)
{
    said_ = spoken;
    timer_.start();
}

void Announcer::Settle()
{
    timer_.stop();
    requested_ = false;
    said_.clear();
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
    if (!said_.isEmpty()) {
        parts << said_;
        said_.clear();
    }
    const bool all = requested_;
    requested_ = false;
    if (error_ != nullptr && error_->isVisibleTo(Window())) {
        if (all || !errorSpoken_) {
            parts << error_->text();
        }
        errorSpoken_ = true;
        // The results the error emptied (the time) are news once it goes,
        // even the same as before; the others only if they change.
        for (Result &result : results_) {
            if (!Shown(result)) {
                result.spoken.clear();
            }
        }
        return parts.join(QStringLiteral(". "));
    }
    errorSpoken_ = false;
    for (Result &result : results_) {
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
    text_ = message;
    // Hidden, its label renamed, shown: Orca speaks a notification when it
    // comes into view, with the label it holds then.
    showing_ = false;
    for (QObject *object : {static_cast<QObject *>(this), static_cast<QObject *>(textObject_)}) {
        QAccessibleEvent hide(object, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
    }
    QAccessibleEvent name(textObject_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    showing_ = true;
    for (QObject *object : {static_cast<QObject *>(textObject_), static_cast<QObject *>(this)}) {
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
