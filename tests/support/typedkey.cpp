// SPDX-License-Identifier: MIT
#include "typedkey.h"

#include <QTest>
#include <QWidget>

namespace ombrafot::testing {

// Each function pairs a key code with the character it types and with whether it comes from the
// keypad. Press() sends both to the widget, the flag becoming Qt::KeypadModifier.
TypedKey KeypadPoint() { return {Qt::Key_Period, QStringLiteral("."), true}; }

TypedKey KeypadComma() { return {Qt::Key_Comma, QStringLiteral(","), true}; }

TypedKey KeypadMinus() { return {Qt::Key_Minus, QStringLiteral("-"), true}; }

TypedKey FullStop() { return {Qt::Key_Period, QStringLiteral("."), false}; }

TypedKey Comma() { return {Qt::Key_Comma, QStringLiteral(","), false}; }

void Press(QWidget *widget, const TypedKey &key)
{
    QTest::sendKeyEvent(QTest::Click, widget, key.key, key.text, key.keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

}  // namespace ombrafot::testing
