#pragma once

#include "libs/imaging/decoding.h"

#include <QByteArrayView>

namespace tervolo::imaging {

class ByteSource;

// Reads the common bitmaps, uncompressed 24- and 32-bit without alpha,
// bottom-up or top-down, straight from their bytes (a memory-mapped file)
// into Format_RGB32. With a box in the request the rows are averaged down by
// the largest whole factor that still covers the picture's fit into the box.
// NotHandled for every other kind of bitmap; Invalid when the header claims
// more pixel bytes than the file holds, before any pixel is read.
Decoded decodeBmp(QByteArrayView bytes, const DecodeRequest &request = {});
// The same from a source that is read a band of rows at a time. Invalid also
// when the rows cannot be read after the header could (a file cut meanwhile).
Decoded decodeBmp(ByteSource &source, const DecodeRequest &request = {});

} // namespace tervolo::imaging
