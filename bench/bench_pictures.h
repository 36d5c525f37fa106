#pragma once

#include <QImage>

namespace tervolo::bench {

// Smooth clouds of several octaves with grain on top, as in a camera picture:
// neither compresses to nothing nor is pure noise. The same size gives the
// same picture.
QImage photoLike(int width, int height);

} // namespace tervolo::bench
