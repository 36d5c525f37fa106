#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo::test {

// Acts on the next modal window of type T that opens (from inside its own
// modal loop, as a user would), once `which` accepts it. A window that is
// still open a few seconds after the action is closed, failing the test,
// so that no test hangs in a modal loop.
template <typename T>
void whenModal(std::function<void(T &)> act, std::function<bool(const T &)> which = {})
{
    // Owned by the application, so that one still waiting at the end goes with it.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, which] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || (which && !which(*window)))
            return;
        timer->stop();
        timer->deleteLater();
        act(*window);
        QTimer::singleShot(5000, window, [guard = QPointer<T>(window)] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "a modal window stayed open";
                guard->hide();
            }
        });
    });
    timer->start();
}

} // namespace tervolo::test
