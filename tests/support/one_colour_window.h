#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace tervolo::test {

// A window without a frame that fills `at` with one colour, so that a test
// reading the screen back knows every pixel it should find there.
inline void fillWithOneColour(QWidget &window, const QRect &at, const QColor &colour)
{
    window.setWindowFlag(Qt::FramelessWindowHint);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, colour);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    window.setGeometry(at);
}

} // namespace tervolo::test
