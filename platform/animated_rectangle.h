#pragma once

#include <QRect>

namespace tervolo {

// The caption-style rectangle that flies from one screen rectangle to another
// before a dialog opens. Returns when the flight has ended.
void animateRectangle(const QRect &from, const QRect &to);

// Flight time in milliseconds; 0 turns the flight off (tests do).
void setRectangleAnimationTime(int milliseconds);
int rectangleAnimationTime();

} // namespace tervolo
