// SPDX-License-Identifier: MIT
#pragma once

// Answering a modal message box from a test, so that no test can hang on a
// box nobody answers.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAbstractButton;

namespace ombrafot::testing {

// What a modal message box showed when it was answered.
struct ModalSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttonTexts;  // sorted
    QString defaultButtonText;
};

// Answers the next modal message box with `answer` as soon as it shows,
// polling from the event loop the box runs. A box the answer leaves open
// would hold the test in that loop: once `patienceMs` have passed after the
// answer, the answerer fails the test, saying what the box showed, and
// closes it as Escape would.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QMessageBox *)> answer, int patienceMs = 5000);

    const ModalSeen &Seen() const { return seen_; }

private:
    void Poll();
    void Watch();

    std::function<void(QMessageBox *)> answer_;
    int patienceMs_;
    QTimer timer_;
    ModalSeen seen_;
    QPointer<QMessageBox> answered_;
    QElapsedTimer sinceAnswer_;
};

// The box's button with that caption; none when it has no such button.
QAbstractButton *ButtonWithText(QMessageBox *box, const QString &text);

}  // namespace ombrafot::testing
