#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>

namespace tervolo {

// Starts the caption-style rectangle that flies from one screen rectangle to
// another before a dialog opens, and returns at once; the flight runs in the
// event loop of whoever waits next. `landed` runs once when it has ended, at
// once when flights are off, and also when its window is closed early.
void animateRectangle(const QRect &from, const QRect &to, std::function<void()> landed = {});

// Flight time in milliseconds; 0 turns the flight off (tests do).
void setRectangleAnimationTime(int milliseconds);
int rectangleAnimationTime();

// The clock in milliseconds that places a flight's steps; an empty one is the
// system's steady clock. A test that gives its own moves the rectangle by
// setting the time, and a flight lands once its time has passed.
using RectangleFlightClock = std::function<qint64()>;
void setRectangleFlightClock(RectangleFlightClock clock);

// What the flying rectangle covers at a step of `size`, in its own
// coordinates: an outline FlyingFrameEdge pixels wide and a caption band of
// FlyingFrameBand rows along the top, outline included. Nothing else of the
// rectangle is drawn, so the windows under its inside stay in sight. A step
// too small to have an inside is covered whole.
inline constexpr int FlyingFrameEdge = 2;
inline constexpr int FlyingFrameBand = 7;
QRegion flyingFrameShape(QSize size);

// Where the rectangle stands `elapsedMs` into a flight of `durationMs`: it
// leaves fast and slows down as it lands, and stands at `to` from the end on.
QRect flyingFramePlace(const QRect &from, const QRect &to, qint64 elapsedMs, int durationMs);

} // namespace tervolo
