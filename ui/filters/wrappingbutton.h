// SPDX-License-Identifier: MIT
#pragma once

// A command button whose caption wraps at word boundaries inside the
// button's fixed rectangle, as desktop dialogs draw long captions ("Chiudi e
// trasferisci i dati nel programma principale"). The text itself stays one
// line, so text() is the caption exactly as written.

#include <QPushButton>

namespace ombrafot {

class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrappingButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace ombrafot
