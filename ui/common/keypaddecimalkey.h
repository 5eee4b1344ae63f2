// SPDX-License-Identifier: MIT
#pragma once

// Makes the numeric keypad's decimal key type the decimal separator of the
// program's language in a number box.
//
// That key sends a point on most layouts (a comma on some) whatever the
// language, and under Italian only the comma is a separator: "5.6" typed
// with the keypad would be an error. Spreadsheets make the key type the
// separator of the language in use, and people who type figures on the
// keypad expect it. So a key press that comes from the keypad (it carries
// Qt::KeypadModifier; on X11 and on Windows alike) with a point or a comma as
// its text reaches the box as the same key typing the separator instead: the
// box handles it as any typed character, so the selection is replaced, the
// change goes on the undo stack and textChanged and textEdited are emitted as
// for a key of the main keyboard. Every other key, the main keyboard's full
// stop and comma included, and paste and drop reach the box unchanged: a
// point typed or pasted under Italian stays an error.
//
// An event filter rather than a QLineEdit subclass, so the forms keep their
// plain QLineEdit boxes and whatever else watches them sees the same widgets.

#include <QObject>

class QLineEdit;

namespace ombrafot {

class KeypadDecimalKey : public QObject {
    Q_OBJECT

public:
    // The filter lives as long as the box.
    static void Install(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeypadDecimalKey(QLineEdit *box);

    QLineEdit *box_;
};

}  // namespace ombrafot
