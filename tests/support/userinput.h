// SPDX-License-Identifier: MIT
#pragma once

// What a user does to the windows, as the tests do it: mouse clicks and
// keys, never calls into the window.
//
// A helper that finds the control not following (a box that keeps its text,
// a scroll bar that does not move) fails the test at once, saying what the
// control showed, and returns; none of them waits or loops without a bound.

#include <QList>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace ombrafot::testing {

// Clicks on the left edge: for an option button that is its circle.
void Click(QAbstractButton *button);

// Replaces the box's text by typing: select all, then the new text (or
// Backspace for none). Fails the test when the box then holds another text.
void TypeOver(QLineEdit *box, const QString &text);

// Deletes the box's text key by key from its end and types the new one: a
// change event for every key. Fails when a Backspace takes nothing away or
// the box then holds another text.
void RetypeKeyByKey(QLineEdit *box, const QString &text);

// Moves the scroll bar to the value with the arrow keys, one step a key.
// Fails at once when the value is outside the bar's range or a key does not
// move the bar towards it.
void StepTo(QScrollBar *scrollBar, int value);

// One filter as the user sets it in the multi-filter window: its entry,
// written with a point, and whether "ND" is chosen.
struct FilterSetting {
    QString text;
    bool nd;
};

// Sets the multi-filter window's number of filters to the list's length,
// then each filter: its entry typed over in the locale's form, its option
// clicked.
void SetFilters(QWidget *filtersWindow, const QList<FilterSetting> &filters);

}  // namespace ombrafot::testing
