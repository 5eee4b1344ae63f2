#pragma once

// Answering a modal message box from a test, so that no test can hang on a
// box nobody answers.

#include <QMessageBox>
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
// polling from the event loop the box runs.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QMessageBox *)> answer);

    const ModalSeen &Seen() const { return seen_; }

private:
    void Poll();

    std::function<void(QMessageBox *)> answer_;
    QTimer timer_;
    ModalSeen seen_;
};

// The box's button with that caption; none when it has no such button.
QAbstractButton *ButtonWithText(QMessageBox *box, const QString &text);

}  // namespace ombrafot::testing
