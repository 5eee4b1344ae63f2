#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <utility>

namespace ombrafot::testing {

ModalAnswerer::ModalAnswerer(std::function<void(QMessageBox *)> answer) : answer_(std::move(answer))
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void ModalAnswerer::Poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return;
    }
    timer_.stop();
    seen_.shown = true;
    seen_.title = box->windowTitle();
    seen_.text = box->text();
    seen_.icon = box->icon();
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        seen_.buttonTexts << button->text();
    }
    seen_.buttonTexts.sort();
    if (box->defaultButton() != nullptr) {
        seen_.defaultButtonText = box->defaultButton()->text();
    }
    answer_(box);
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
