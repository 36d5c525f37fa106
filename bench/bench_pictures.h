#pragma once

#include <QByteArray>
#include <QImage>

namespace tervolo::bench {

// Smooth clouds of several octaves with grain on top, as in a camera picture:
// neither compresses to nothing nor is pure noise. The same size gives the
// same picture.
QImage photoLike(int width, int height);

// libjpeg-turbo's own API, as a program that uses nothing else would: the
// file's bytes in memory, decoded at 1/`scaleDenominator` into a freshly
// allocated buffer in the display's byte order.
void bareLibjpegDecode(const QByteArray &bytes, unsigned scaleDenominator = 1);

} // namespace tervolo::bench
