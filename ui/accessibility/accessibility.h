// SPDX-License-Identifier: MIT
#pragma once

// What the windows tell a screen reader beyond what Qt 6.4 tells it itself.
//
// - Screen readers find a program's windows by their role: a frame for a main
//   window, a dialog for a dialog. Qt reports a window built on a plain
//   QWidget (the main window) as a mere client area, which AT-SPI shows as a
//   "filler" inside the application, so that Orca announces no window when
//   it comes to the front. Such a window reports itself as a window.
// - Text boxes report their text attributes as one run over the whole text
//   (AccessibleLineEdit), so that Orca reads their values whole.
// - Option buttons can be grouped under a caption for the screen reader
//   alone (AccessibleGroup), where the form shows a caption beside them
//   rather than a group box around them.
// - Announcers (announcer.h) are notifications.
// - Option buttons in such a group say their place in it ("3 di 6").
// - A box whose entry is wrong says so (SetInvalidEntry).

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>

namespace ombrafot {

// Installs the interfaces above; call once, after the application object
// exists.
void InstallAccessibility();

// Keeps the program reachable by a screen reader that starts after it. Qt
// 6.4 on Linux reads the desktop's accessibility switch (org.a11y.Status
// IsEnabled) once, when the accessibility bus appears or at start-up, and
// has no public call that turns its AT-SPI bridge on later: a program
// started before Orca stayed silent for good. Qt's documented
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON makes the bridge register with the
// accessibility bus whenever there is one, as GTK programs do; where there
// is none it changes nothing. Set here unless the user set it; call before
// the application object exists.
void KeepAccessibilityOn();

// While accepts is not empty, box's entry is wrong, and its description
// says so before what it otherwise says: "Valore non valido, da 10 a 10000.
// Sensibilità della pellicola", which Orca reads whenever the focus comes to
// the box. AT-SPI's invalid-entry state would be the usual way, but Qt 6.4
// cannot send it: QAccessible::State has no such flag, and its AT-SPI
// bridge maps only the flags there are. An empty accepts mends the box.
// Nothing on screen changes; the tooltip stays as it is.
void SetInvalidEntry(QWidget *box, const QString &accepts);
bool IsInvalidEntry(const QWidget *box);

// A label the window shows at run time (the filter's advice, the error) is
// seen as shown by a screen reader that met it hidden. Qt 6.4's AT-SPI
// bridge tells of a widget being shown only that it is "showing" again,
// never that it is "visible"; the screen reader's AT-SPI library keeps the
// states it read once and changes them by those events alone, so a label
// first read while hidden stayed "not showing and visible" to Orca, and
// flat review passed it by. Each time such a label is shown, the interface
// Qt made for it is dropped: the screen reader meets a new object and reads
// its states afresh. Only where Qt speaks AT-SPI, and only Qt 6.4.
void RenewWhenShown(QWidget *label);

// Option buttons that belong together, presented to a screen reader as a
// group (AT-SPI's panel) named after a caption (without its colon): Orca
// says the group's name as the focus enters it. Nothing
// changes on screen or for the keyboard. The buttons must be children of a
// window built directly on QWidget; the group is that window's child.
class AccessibleGroup : public QObject {
    Q_OBJECT

public:
    AccessibleGroup(QLabel *caption, const QList<QAbstractButton *> &buttons);

    // The caption's text without its closing colon: "Sole in eclisse
    // parziale:" names the group "Sole in eclisse parziale".
    QString Name() const;
    QLabel *Caption() const { return caption_; }
    const QList<QPointer<QAbstractButton>> &Buttons() const { return buttons_; }
    bool Contains(const QObject *button) const;

private:
    QPointer<QLabel> caption_;
    QList<QPointer<QAbstractButton>> buttons_;
};

}  // namespace ombrafot
