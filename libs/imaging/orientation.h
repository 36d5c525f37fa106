#pragma once

#include <QImage>

namespace tervolo::imaging {

// Turns and mirrors a 32-bit image as EXIF orientation 1-8 asks, so that it
// shows upright. Mirrors and half turns work in place; quarter turns need a
// second image, taken from the large-image allocator. A null image when that
// memory cannot be had.
QImage applyOrientation(QImage image, int orientation);

} // namespace tervolo::imaging
