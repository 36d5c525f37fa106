#include "libs/imaging/orientation.h"

#include "libs/imaging/large_image.h"

#include <algorithm>

namespace tervolo::imaging {
namespace {

// Orientations 5-8: every row of the result is a column of the source. Done
// in tiles so that the columns read stay in the cache.
QImage quarterTurn(const QImage &source, int orientation)
{
    const int width = source.width(), height = source.height();
    QImage turned = allocateImage(QSize(height, width), source.format());
    if (turned.isNull())
        return {};
    // Result pixel (x, y) comes from source column x0 + xStep * y,
    // row y0 + yStep * x.
    const bool columnForward = orientation == 5 || orientation == 6;
    const bool rowForward = orientation == 5 || orientation == 8;
    const qsizetype stride = source.bytesPerLine() / 4;
    const auto *pixels = reinterpret_cast<const quint32 *>(source.constBits());
    constexpr int Tile = 64;
    for (int ty = 0; ty < width; ty += Tile) {
        for (int tx = 0; tx < height; tx += Tile) {
            const int yEnd = std::min(ty + Tile, width), xEnd = std::min(tx + Tile, height);
            for (int y = ty; y < yEnd; ++y) {
                auto *out = reinterpret_cast<quint32 *>(turned.scanLine(y));
                const int column = columnForward ? y : width - 1 - y;
                for (int x = tx; x < xEnd; ++x) {
                    const int row = rowForward ? x : height - 1 - x;
                    out[x] = pixels[row * stride + column];
                }
            }
        }
    }
    return turned;
}

} // namespace

QImage applyOrientation(QImage image, int orientation)
{
    switch (orientation) {
    case 2: image.mirror(true, false); return image;
    case 3: image.mirror(true, true); return image;
    case 4: image.mirror(false, true); return image;
    case 5:
    case 6:
    case 7:
    case 8: return quarterTurn(image, orientation);
    default: return image;
    }
}

} // namespace tervolo::imaging
