#pragma once

#include "libs/imaging/decoding.h"

#include <QByteArrayView>

namespace tervolo::imaging {

class ByteSource;

// On average a progressive picture may spend this many scans on each of its
// pixel blocks (real encoders use at most about a dozen). A file beyond it
// is refused as invalid: a few kilobytes of empty scans over a large frame
// would otherwise keep the decoder busy for many seconds.
inline constexpr int MaxScansPerBlock = 32;

// Decodes a JPEG straight into Format_RGB32 with libjpeg-turbo, turned
// upright by its EXIF orientation. With a box in the request the picture is
// decoded at the smallest of 1/8, 1/4, 1/2 and 1 that still covers its fit
// into the box. Grey, RGB, YCbCr, CMYK and YCCK pictures (Adobe's inverted
// CMYK too) are shown in their colours; a file whose data ends early or is
// damaged shows what could be decoded, and black where its first scan's data
// ends. NotHandled when the bytes are no JPEG.
Decoded decodeJpeg(QByteArrayView bytes, const DecodeRequest &request = {});
// The same from a source that is read a chunk at a time.
Decoded decodeJpeg(ByteSource &source, const DecodeRequest &request = {});

// The scans that the decodes of this process have begun, all together: the
// work a hostile file of empty scans costs, which a test counts to see that
// the file is given up early.
qint64 jpegScansRead();

} // namespace tervolo::imaging
