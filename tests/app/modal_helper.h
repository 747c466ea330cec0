#pragma once
// Acting on the next modal dialog once it is open: polls the modal stack from
// the dialog's own event loop and runs `act` on the dialog found.
#include <QApplication>
#include <QTimer>
#include <functional>

inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}
