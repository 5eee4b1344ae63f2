// SPDX-License-Identifier: MIT
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace ombrafot::testing {

// A timer started at construction calls Poll() every 10 ms, which waits for a modal message box,
// notes what it shows in seen_ and hands it to the answer. Later ticks go to Watch(), which stops
// the timer once the box is gone or, after patienceMs_, rejects it and fails the test.
ModalAnswerer::ModalAnswerer(std::function<void(QMessageBox *)> answer, int patienceMs)
    : answer_(std::move(answer)), patienceMs_(patienceMs)
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void ModalAnswerer::Poll()
{
    if (seen_.shown) {
        Watch();
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return;
    }
    seen_.shown = true;
    seen_.title = box->windowTitle();
    seen_.text = box->text();
    seen_.icon = box->icon();
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        seen_.buttonTexts << button->text();
    }
    // Sorted, so a test can compare the captions whatever button order the platform uses.
    seen_.buttonTexts.sort();
    if (box->defaultButton() != nullptr) {
        seen_.defaultButtonText = box->defaultButton()->text();
    }
    answered_ = box;
    sinceAnswer_.start();
    answer_(box);
}

void ModalAnswerer::Watch()
{
    // answered_ is a QPointer: a box already destroyed reads as null here.
    if (answered_ == nullptr || !answered_->isVisible()) {
        timer_.stop();
        return;
    }
    if (sinceAnswer_.elapsed() < patienceMs_) {
        return;
    }
    timer_.stop();
    QMessageBox *box = answered_;
    const QString what = QStringLiteral("the box \"%1\" (\"%2\") is still open %3 ms after it was answered")
                             .arg(box->windowTitle(), box->text())
                             .arg(sinceAnswer_.elapsed());
    // exec() returns only after this callback does, so the failure below is recorded before the
    // test resumes.
    box->reject();
    QFAIL(qPrintable(what));
}

QAbstractButton *ButtonWithText(QMessageBox *box, const QString &text)
{
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace ombrafot::testing
