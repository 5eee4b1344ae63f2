// SPDX-License-Identifier: MIT
#include "keypaddecimalkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "coretext.h"

namespace ombrafot {

namespace {

bool DecimalKeyText(const QString &text) { return text == QLatin1String(".") || text == QLatin1String(","); }

}  // namespace

void KeypadDecimalKey::Install(QLineEdit *box) { box->installEventFilter(new KeypadDecimalKey(box)); }

KeypadDecimalKey::KeypadDecimalKey(QLineEdit *box) : QObject(box), box_(box) {}

bool KeypadDecimalKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const QString separator = QString(QLatin1Char(DecimalSeparator()));
    if (!key->modifiers().testFlag(Qt::KeypadModifier) || !DecimalKeyText(key->text()) || key->text() == separator) {
        return QObject::eventFilter(watched, event);
    }
    // The same key press with the separator as its text, handed straight to
    // the box's own handling: it takes it as it takes any typed character,
    // and no other filter sees the key twice.
    const int code = separator == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period;
    QKeyEvent typed(QEvent::KeyPress, code, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), separator, key->isAutoRepeat(), key->count(), key->device());
    static_cast<QObject *>(box_)->event(&typed);
    event->setAccepted(typed.isAccepted());
    return true;
}

}  // namespace ombrafot
