#pragma once

#include "libs/imaging/decoding.h"

#include <QByteArrayView>

#include <optional>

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

// The fields of a bitmap's headers, as the file states them: the oldest
// header's 16-bit sizes widened, a height below zero for a picture stored
// top-down.
struct BmpHeader {
    qint64 offset = 0;     // of the pixels, from the file's start
    qint64 headerSize = 0; // of the info header: 12 for the oldest, 40 or more for the others
    qint64 width = 0;
    qint64 height = 0;
    // The fields below, when `infoHeld`: the bytes reach past the info
    // header's first 40 bytes (its 12 for the oldest). Else they are 0.
    bool infoHeld = false;
    int planes = 0;
    int bits = 0;
    quint32 compression = 0;
    qint64 stride = 0; // the bytes of a stored row, padded to four
};
// nullopt unless the bytes start with a bitmap's file header and the size of
// an info header that is the oldest or one of 40 bytes or more, and hold the
// width and height.
std::optional<BmpHeader> readBmpHeader(QByteArrayView bytes);

// Picture rows [first, first + count), counted from the top, of a picture
// `height` rows tall.
struct BmpRows {
    int height = 0;
    int first = 0;
    int count = 0;
};
// The rows whose bytes an uncompressed bitmap of any depth holds whole. A
// file cut short lacks the rows stored last: the top ones of a bottom-up
// picture, the bottom ones of a top-down one. nullopt for a compressed
// bitmap, or a header that tells no such rows.
std::optional<BmpRows> bmpRowsHeld(QByteArrayView bytes);

// The bytes of a bitmap stored top-down with its height made positive: the
// same picture upside down, for a reader that fills the picture it is given
// only when it reads from the bottom up. nullopt for any other bytes.
std::optional<QByteArray> bmpUpsideDown(QByteArrayView bytes);

} // namespace tervolo::imaging
