#pragma once

#include "libs/metafile/metafile_reader.h"

#include <QImage>
#include <QList>
#include <QRgb>

namespace tervolo::metafile {

// A bitmap larger than this is refused outright, whatever its compression.
inline constexpr qint64 MaxBitmapPixels = 100'000'000;

enum class DibStatus {
    Ok,          // image holds the picture
    Unsupported, // well-formed, but a compression we do not draw (JPEG, PNG, ...)
    Broken,      // inconsistent or truncated: the file is refused
};

struct DibResult {
    DibStatus status = DibStatus::Broken;
    QImage image; // RGB32, or ARGB32_Premultiplied when the alpha was asked for
};

struct DibOptions {
    // DIB_PAL_COLORS: the colour table holds 16-bit indexes into this palette.
    bool paletteIndexes = false;
    const QList<QRgb> *palette = nullptr;
    // Keep the fourth byte of 32-bit pixels as premultiplied alpha.
    bool keepAlpha = false;
};

// Decodes a device-independent bitmap whose header and colour table are in
// `info` and whose pixel rows are in `bits`.
DibResult decodeDib(Reader info, Reader bits, const DibOptions &options = {});

// Decodes a packed DIB: header, colour table and rows back to back.
DibResult decodePackedDib(Reader packed, const DibOptions &options = {});

} // namespace tervolo::metafile
