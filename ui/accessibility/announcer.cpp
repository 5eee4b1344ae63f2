// SPDX-License-Identifier: MIT
#include "announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "spokentext.h"

namespace ombrafot {

namespace {

// Every key the user presses in the window, whether or not it changes a
// result, tells the announcer the user's rhythm.
class KeyRhythm : public QObject {
public:
    KeyRhythm(Announcer *announcer, std::function<void()> pressed) : QObject(announcer), pressed_(std::move(pressed))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            auto *widget = qobject_cast<QWidget *>(watched);
            auto *announcer = static_cast<Announcer *>(parent());
            if (widget != nullptr && widget->window() == announcer->Window()) {
                pressed_();
            }
        }
        return false;
    }

private:
    std::function<void()> pressed_;
};

}  // namespace

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Annunci"));
    textObject_ = new AnnouncementText(this);
    timer_.setSingleShot(true);
    timer_.setInterval(kPause);
    elapsed_.start();
    connect(&timer_, &QTimer::timeout, this, &Announcer::Speak);
    if (qApp != nullptr) {
        new KeyRhythm(this, [this] { Input(); });
    }
}

QWidget *Announcer::Window() const { return static_cast<QWidget *>(parent()); }

void Announcer::Watch(QLabel *label, const QString &caption, Repeat repeat)
{
    results_.append({label, caption, repeat, QString()});
}

void Announcer::WatchAdvice(QLabel *label, const QString &spoken) { advice_.append({label, spoken, Shown(label)}); }

void Announcer::WatchError(QLabel *label) { error_ = label; }

void Announcer::SetError(const QString &spoken, const QString &entries)
{
    errorText_ = spoken;
    errorEntries_ = entries;
}

// The time of an input, and from the gap since the one before, the wait.
void Announcer::Input()
{
    const std::chrono::milliseconds now = clock_ ? clock_() : std::chrono::milliseconds(elapsed_.elapsed());
    if (lastInput_.count() >= 0) {
        const std::chrono::milliseconds gap = now - lastInput_;
        if (gap >= kSameAction && gap <= kLongestPause) {
            pause_ = std::clamp(gap * 3 / 2, kPause, kLongestPause);
        }
    }
    lastInput_ = now;
}

void Announcer::Changed()
{
    Input();
    changed_ = true;
    timer_.start(pause_);
}

void Announcer::Requested()
{
    Input();
    requested_ = true;
    timer_.start(pause_);
}

void Announcer::Say(const QString &spoken)
{
    Input();
    said_ = spoken;
    timer_.start(pause_);
}

void Announcer::Settle()
{
    timer_.stop();
    requested_ = false;
    changed_ = false;
    said_.clear();
    Message();
}

bool Announcer::Shown(const QLabel *label) const
{
    return label != nullptr && label->isVisibleTo(Window()) && !label->text().isEmpty();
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
    const bool confirm = all || changed_;
    changed_ = false;
    for (Advice &advice : advice_) {
        const bool shown = Shown(advice.label);
        if (shown && (all || !advice.shown)) {
            parts << advice.spoken;
        }
        advice.shown = shown;
    }
    if (error_ != nullptr && error_->isVisibleTo(Window())) {
        const QString spoken = errorText_.isEmpty() ? error_->text() : errorText_;
        const QString key = spoken + QLatin1Char('\n') + errorEntries_;
        if (all || key != errorSpoken_) {
            parts << spoken;
        }
        errorSpoken_ = key;
        // The results the error emptied (the time) are news once it goes,
        // even the same as before; the others only if they change.
        for (Result &result : results_) {
            if (!Shown(result.label)) {
                result.spoken.clear();
            }
        }
        return parts.join(QStringLiteral(". "));
    }
    errorSpoken_.clear();
    for (Result &result : results_) {
        if (!Shown(result.label)) {
            // A result out of sight is news when it comes back.
            result.spoken.clear();
            continue;
        }
        const QString spoken = result.caption + QStringLiteral(", ") + SpokenResult(result.label->text());
        if (spoken != result.spoken || (confirm && result.repeat == Repeat::Confirmed) || all) {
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
