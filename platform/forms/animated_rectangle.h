#pragma once

#include <QRect>

#include <functional>

namespace tervolo {

// Starts the caption-style rectangle that flies from one screen rectangle to
// another before a dialog opens, and returns at once; the flight runs in the
// event loop of whoever waits next (the dialog's own, as a rule). `landed`
// runs when it has ended, at once when flights are off.
void animateRectangle(const QRect &from, const QRect &to, std::function<void()> landed = {});

// Flight time in milliseconds; 0 turns the flight off (tests do).
void setRectangleAnimationTime(int milliseconds);
int rectangleAnimationTime();

} // namespace tervolo
