// SPDX-License-Identifier: MIT
#pragma once

// An option button that behaves as option buttons do in a desktop dialog:
// - the whole rectangle is clickable, not only the circle and the text;
// - within its button group only the selected button is a tab stop, so Tab
//   lands on the selection;
// - the arrow keys move through the group in tab order, wrapping at either
//   end; each move selects the button and raises its click, as a mouse click
//   would.

#include <QRadioButton>

namespace ombrafot {

class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(QWidget *parent = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateTabStop(bool checked);
    OptionButton *Neighbour(bool forward) const;
};

}  // namespace ombrafot
