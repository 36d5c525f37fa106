#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace tervolo::imaging {

class ByteSource;

// What a JPEG file's markers tell before its first scan, read without
// decoding anything.
struct JpegHeader {
    // As stored in the frame header.
    QSize storedSize;
    // EXIF orientation 1-8 (1 when the file has none or it is unreadable):
    // how the stored pixels are turned and mirrored to be seen upright.
    int orientation = 1;
    int components = 0;
    bool progressive = false;

    // The size as the picture is meant to be seen.
    QSize naturalSize() const;
};

bool looksLikeJpeg(QByteArrayView bytes);

// Walks the markers up to the frame header. Nothing when the bytes are no
// JPEG or end, or break the marker structure, before a frame header with a
// size (a height given later in the file counts as unknown).
std::optional<JpegHeader> probeJpeg(QByteArrayView bytes);
// The same from a source, of which only the first bytes are read unless the
// frame header lies beyond them.
std::optional<JpegHeader> probeJpeg(ByteSource &source);

// Orientations 5-8 swap width and height.
bool swapsAxes(int orientation);

} // namespace tervolo::imaging
