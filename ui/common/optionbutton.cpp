// SPDX-License-Identifier: MIT
#include "optionbutton.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QList>

namespace ombrafot {

// A radio button that answers clicks across its whole rectangle and is a Tab stop only while
// checked. Arrow keys ask Neighbour for another button of the same group, then focus and click it;
// the resulting toggled signal updates the focus policies.
OptionButton::OptionButton(QWidget *parent) : QRadioButton(parent)
{
    // toggled fires only on a change, so the initial state is applied by hand.
    UpdateTabStop(isChecked());
    connect(this, &QAbstractButton::toggled, this, &OptionButton::UpdateTabStop);
}

bool OptionButton::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    bool forward = false;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        forward = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        forward = false;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    OptionButton *next = Neighbour(forward);
    if (next == nullptr) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    next->setFocus(Qt::TabFocusReason);
    // click() rather than setChecked(), so clicked is emitted as for a mouse press.
    next->click();
}

void OptionButton::UpdateTabStop(bool checked) { setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); }

OptionButton *OptionButton::Neighbour(bool forward) const
{
    const QButtonGroup *buttons = group();
    if (buttons == nullptr) {
        return nullptr;
    }
    // The group in tab order, starting with this button.
    QList<OptionButton *> ring;
    ring.append(const_cast<OptionButton *>(this));
    for (QWidget *w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        auto *button = qobject_cast<OptionButton *>(w);
        if (button != nullptr && buttons->buttons().contains(button) && button->isVisibleTo(window()) &&
            button->isEnabled()) {
            ring.append(button);
        }
    }
    if (ring.size() < 2) {
        return nullptr;
    }
    // The focus chain is circular, so the last entry precedes this button: from A in A, B, C,
    // forward gives B and backward wraps to C.
    return forward ? ring.at(1) : ring.last();
}

}  // namespace ombrafot
