#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo::test {

// Acts on the modal window of the given class once its own loop runs, so a
// test can drive a window that a command opens with exec(). A window that did
// not open fails the test; whatever modal window is there instead is closed,
// so that the test cannot hang.
template <typename Window>
void whenModal(std::function<void(Window &)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *window = qobject_cast<Window *>(modal);
        if (!window) {
            ADD_FAILURE() << "the window did not open modally";
            if (modal)
                modal->close();
            return;
        }
        act(*window);
    });
}

} // namespace tervolo::test
