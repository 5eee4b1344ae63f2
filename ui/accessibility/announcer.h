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
// The rules, each held by a test:
// - Once the input pauses. Orca 43 queues a notification behind what it is
//   saying, and every key the user presses cuts short whatever it is saying:
//   spoken at every keystroke, the result of "4" would be cut by the echo of
//   "0", and a burst of typing would be a burst of half-said times ("notifica"
//   and nothing more at 700 ms a key). So the announcer waits until the input has paused and
//   then speaks the latest state once; every later change starts the wait
//   again. The pause follows the user's own rhythm: one and a half times the
//   last gap between two changes, from kPause to kLongestPause, so that a
//   slow typist is not spoken to between two keys.
// - After every change, the results marked to be confirmed (the time) are
//   spoken even when they are what was said before: retyping a value is how
//   a user checks it. The others (the density) only when they changed.
// - A result that went out of sight is news when it comes back.
// - Advice (the filter's) is spoken when its label comes into view, before
//   the results, whatever else is said.
// - While the error label is shown, the error is all that is said of the
//   results: its text names the box and what the box accepts. It is said
//   again when it changes: another box, or the same box holding another
//   wrong text. The results the error emptied are news once it goes.
// - A text given to Say() is said once, before the results, and not again.
// - The parts are separated by a sentence break.
// - Asked for (Requested), the whole state is spoken, changed or not.
// - Settle() takes the state as heard: a window's first results are read
//   with the window itself.
// - What is said goes to the ear: no colon after a caption, the results
//   written for the ear (spokentext.h).

#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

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
    // The shortest wait: long enough for Orca to finish the echo of a typed
    // character (a digit's name), short enough that the result follows the
    // last key.
    static constexpr std::chrono::milliseconds kPause{600};
    // The longest: a gap longer than this is the user waiting, not typing.
    static constexpr std::chrono::milliseconds kLongestPause{1500};
    // Changes closer than this are one action (a transfer writes a box and
    // asks for the results at once) and say nothing of the user's rhythm.
    static constexpr std::chrono::milliseconds kSameAction{20};

    enum class Repeat {
        WhenChanged,  // spoken only when it differs from what was said
        Confirmed,    // spoken after every change, even the same
    };

    // The announcer of window; it is the window's child.
    explicit Announcer(QWidget *window);

    // A result to be spoken as caption and text ("Tempo di esposizione, un
    // trecentottantottesimo di secondo") while label is shown and holds a
    // text.
    void Watch(QLabel *label, const QString &caption, Repeat repeat = Repeat::WhenChanged);
    // Advice spoken as spoken when label comes into view.
    void WatchAdvice(QLabel *label, const QString &spoken);
    // The window's error label: while it is shown, the error is all that is
    // said of the results.
    void WatchError(QLabel *label);
    // What the error is, as said ("Errore, ISO da 10 a 10000"), and the
    // entries it concerns as they stand: said again when either changes.
    void SetError(const QString &spoken, const QString &entries);

    // The results may have changed: once input pauses, those that changed
    // since they were last spoken are spoken, and the confirmed ones.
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

    // The wait now in force, and the clock it is measured with (a test's own
    // in the tests; a monotonic clock otherwise).
    std::chrono::milliseconds Pause() const { return pause_; }
    void SetClock(std::function<std::chrono::milliseconds()> clock) { clock_ = std::move(clock); }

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
        Repeat repeat;
        QString spoken;
    };
    struct Advice {
        QPointer<QLabel> label;
        QString spoken;
        bool shown;
    };

    void Input();
    void Speak();
    QString Message();
    bool Shown(const QLabel *label) const;

    QTimer timer_;
    QElapsedTimer elapsed_;
    std::function<std::chrono::milliseconds()> clock_;
    std::chrono::milliseconds pause_ = kPause;
    std::chrono::milliseconds lastInput_{-1};
    AnnouncementText *textObject_ = nullptr;
    QList<Result> results_;
    QList<Advice> advice_;
    QPointer<QLabel> error_;
    QString errorText_;
    QString errorEntries_;
    QString errorSpoken_;
    bool requested_ = false;
    bool changed_ = false;
    QString said_;
    QString text_;
    bool showing_ = false;
};

}  // namespace ombrafot
