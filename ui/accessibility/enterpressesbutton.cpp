// SPDX-License-Identifier: MIT
#include "enterpressesbutton.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace ombrafot {

// Clicks a button when an unmodified Enter press reaches it, through an event filter that lets
// other events go on to the button.
void EnterPressesButton::Install(QAbstractButton *button)
{
    button->installEventFilter(new EnterPressesButton(button));
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter arrives with KeypadModifier set, which must not count; Ctrl+Enter keeps its
    // Ctrl bit and is left alone.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    // A held Enter clicks once, since its repeats are not acted on.
    if (!enter || modifiers != Qt::NoModifier || button == nullptr || !button->isEnabled() || key->isAutoRepeat()) {
        return false;
    }
    button->click();
    return true;
}

}  // namespace ombrafot
