// SPDX-License-Identifier: MIT
#pragma once

// Speaks a window's results to a screen reader once the user pauses.
//
// Orca 43 speaks a changed label only while the label has the focus, and the
// results never do: the user types in a box and the time beside it changes
// unheard. What Orca does speak, whatever has the focus, is an object of the
// notification role that comes into view ("notifica" and its text). The
// announcer is such an object: not a widget, so nothing is drawn, nothing
// takes the focus or a place in the tab chain, and it is not one of the
// window's children, so reviewing the window does not read it twice.
// On Windows, Qt 6.4 turns a value change carrying a text into a UI
// Automation notification, which Narrator speaks; that is sent on the window.
//
// Orca interrupts whatever it is saying to speak a notification. Spoken at
// every keystroke, the result of "4" would cut off the echo of "0", and a
// burst of typing would be a burst of half-said times. So the announcer
// waits until the input has paused for kPause and then speaks the latest
// state once; a result equal to the one spoken last is not spoken again.

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class QWidget;

namespace ombrafot {

// The announcement's text as a label inside the notification: Orca speaks a
// notification's labels after "notifica", and it also shows them on the
// braille display and keeps them in its list of notifications, which it
// does not do with a notification's name.
class AnnouncementText : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

class Announcer : public QObject {
    Q_OBJECT

public:
    // Long enough for Orca to finish the echo of a typed character (a
    // digit's name), short enough that the result follows the last key.
    static constexpr std::chrono::milliseconds kPause{600};

    // The announcer of window; it is the window's child.
    explicit Announcer(QWidget *window);

    // A result to be spoken as caption and text ("Tempo di esposizione:
    // 1/388 di secondo") while label is shown and holds a text.
    void Watch(QLabel *label, const QString &caption);
    // The window's error label: while it is shown, it is all that is said.
    void WatchError(QLabel *label);

    // The results may have changed: once input pauses, those that changed
    // since they were last spoken are spoken.
    void Changed();
    // The user asked for the results: once input pauses, they are all
    // spoken, changed or not.
    void Requested();
    // A text spoken as it is, once input pauses, before any result.
    void Say(const QString &text);
    // The results as they stand are taken as heard and nothing waits: for a
    // window that has just computed its first results, which the screen
    // reader is about to read with the window itself.
    void Settle();

    // What the screen reader was last told, and whether something is still
    // waiting for the pause.
    QString Text() const { return text_; }
    bool Showing() const { return showing_; }
    bool Waiting() const { return timer_.isActive(); }
    QWidget *Window() const;
    AnnouncementText *TextObject() const { return textObject_; }

private:
    struct Result {
        QPointer<QLabel> label;
        QString caption;
        QString spoken;
    };

    void Speak();
    QString Message();
    bool Shown(const Result &result) const;

    QTimer timer_;
    AnnouncementText *textObject_ = nullptr;
    QList<Result> results_;
    QPointer<QLabel> error_;
    bool errorSpoken_ = false;
    bool requested_ = false;
    QString said_;
    QString text_;
    bool showing_ = false;
};

}  // namespace ombrafot
