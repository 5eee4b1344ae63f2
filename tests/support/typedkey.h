// SPDX-License-Identifier: MIT
#pragma once

// Keys that type one character, as a keyboard sends them: from the main
// keyboard or from the numeric keypad, whose key presses carry
// Qt::KeypadModifier.

#include <QMetaType>
#include <QString>
#include <Qt>

class QWidget;

namespace ombrafot::testing {

struct TypedKey {
    Qt::Key key;
    QString text;
    bool keypad;
};

// The numeric keypad's decimal key: a point on most layouts, a comma on
// some (German, for one).
TypedKey KeypadPoint();
TypedKey KeypadComma();
TypedKey KeypadMinus();
// The main keyboard's full stop and comma.
TypedKey FullStop();
TypedKey Comma();

// Presses and releases the key on the widget.
void Press(QWidget *widget, const TypedKey &key);

}  // namespace ombrafot::testing

Q_DECLARE_METATYPE(ombrafot::testing::TypedKey)
