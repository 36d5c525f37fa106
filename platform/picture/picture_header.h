#pragma once

#include <QByteArray>
#include <QSize>

namespace tervolo {

// The size a BMP, GIF or JPEG file declares in its header, read without
// decoding anything; an invalid size when the header does not tell. Decoders
// refuse some huge declarations as mere format errors, and the loader must
// tell those apart as "too large".
QSize declaredPictureSize(const QByteArray &bytes);

} // namespace tervolo
