#include "libs/imaging/bmp_reader.h"

#include "libs/imaging/large_image.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace tervolo::imaging {
namespace {

constexpr quint32 Uncompressed = 0, BitFields = 3;
constexpr qsizetype FileHeader = 14;

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bytesPerPixel = 0;
    qsizetype offset = 0;
    qsizetype stride = 0;
};

struct Parsed {
    DecodeStatus status = DecodeStatus::NotHandled;
    Layout layout;
};

// The header sizes and pixel kinds that the general reader shows as plain
// RGB: 24 bits, or 32 bits whose fourth byte is no alpha.
bool isPlainRgb(const uchar *p, qsizetype infoSize, int bits, quint32 compression, qsizetype size)
{
    if (bits == 24)
        return compression == Uncompressed;
    if (bits != 32 || (compression != Uncompressed && compression != BitFields))
        return false;
    const qsizetype masks = FileHeader + 40;
    if (infoSize >= 56 && qFromLittleEndian<quint32>(p + masks + 12) != 0)
        return false; // an alpha mask
    if (compression == Uncompressed)
        return true;
    if (masks + 12 > size)
        return false;
    return qFromLittleEndian<quint32>(p + masks) == 0x00FF0000
        && qFromLittleEndian<quint32>(p + masks + 4) == 0x0000FF00
        && qFromLittleEndian<quint32>(p + masks + 8) == 0x000000FF;
}

Parsed parse(QByteArrayView bytes, qint64 maxPixels)
{
    Parsed parsed;
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < FileHeader + 40 || p[0] != 'B' || p[1] != 'M')
        return parsed;
    const qsizetype infoSize = qFromLittleEndian<quint32>(p + 14);
    if ((infoSize != 40 && infoSize != 108 && infoSize != 124) || FileHeader + infoSize > size)
        return parsed;
    const qint64 width = qFromLittleEndian<qint32>(p + 18);
    const qint64 height = qFromLittleEndian<qint32>(p + 22);
    const int bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    if (qFromLittleEndian<quint16>(p + 26) != 1 || !isPlainRgb(p, infoSize, bits, compression, size))
        return parsed;
    const qsizetype pixelsAt = qFromLittleEndian<quint32>(p + 10);
    const qsizetype headersEnd = FileHeader + infoSize + (infoSize == 40 && compression == BitFields ? 12 : 0);
    if (width <= 0 || height == 0 || pixelsAt < headersEnd)
        return parsed;
    if (width * std::abs(height) > maxPixels) {
        parsed.status = DecodeStatus::TooLarge;
        return parsed;
    }
    Layout &layout = parsed.layout;
    layout.width = int(width);
    layout.height = int(std::abs(height));
    layout.topDown = height < 0;
    layout.bytesPerPixel = bits / 8;
    layout.offset = pixelsAt;
    layout.stride = (width * bits + 31) / 32 * 4;
    // The last row needs no padding behind it; nothing past these bytes is read.
    const qint64 needed = pixelsAt + layout.stride * (layout.height - 1) + width * layout.bytesPerPixel;
    parsed.status = needed <= size ? DecodeStatus::Ok : DecodeStatus::Invalid;
    return parsed;
}

const uchar *sourceRow(QByteArrayView bytes, const Layout &layout, int y)
{
    const int stored = layout.topDown ? y : layout.height - 1 - y;
    return reinterpret_cast<const uchar *>(bytes.data()) + layout.offset + stored * layout.stride;
}

void convertRow(const uchar *in, quint32 *out, int width, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | qFromLittleEndian<quint32>(in + 4 * std::ptrdiff_t(x));
        return;
    }
    // Four pixels are three little-endian words: BGRB GRBG RBGR.
    int x = 0;
    for (; x + 4 <= width; x += 4, in += 12) {
        const quint32 a = qFromLittleEndian<quint32>(in), b = qFromLittleEndian<quint32>(in + 4),
                      c = qFromLittleEndian<quint32>(in + 8);
        out[x] = 0xFF000000u | a;
        out[x + 1] = 0xFF000000u | a >> 24 | b << 8;
        out[x + 2] = 0xFF000000u | b >> 16 | c << 16;
        out[x + 3] = 0xFF000000u | c >> 8;
    }
    for (; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | uint(in[2]) << 16 | uint(in[1]) << 8 | in[0];
}

QImage convertWhole(QByteArrayView bytes, const Layout &layout)
{
    QImage image = allocateImage(QSize(layout.width, layout.height), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        convertRow(sourceRow(bytes, layout, y), reinterpret_cast<quint32 *>(image.scanLine(y)), layout.width,
                   layout.bytesPerPixel);
    return image;
}

// Adds one source row into the column sums, byte by byte: the rows of a
// square are summed first, then each square's columns once. Blocks of a
// fixed length let the compiler use vector instructions.
void addRow(const uchar *in, quint16 *sums, qsizetype count)
{
    constexpr int Block = 32;
    qsizetype i = 0;
    for (; i + Block <= count; i += Block)
        for (int j = 0; j < Block; ++j)
            sums[i + j] += in[i + j];
    for (; i < count; ++i)
        sums[i] += in[i];
}

// Dividing by `count` becomes a multiplication and a shift by 32; exact to
// rounding for any square the reduction makes.
quint64 reciprocal(quint64 count) { return ((1ULL << 32) + count / 2) / count; }

quint32 meanPixel(quint32 b, quint32 g, quint32 r, quint64 scale)
{
    const auto mean = [scale](quint32 total) { return quint32((total * scale + (1ULL << 31)) >> 32); };
    return 0xFF000000u | mean(r) << 16 | mean(g) << 8 | mean(b);
}

// Turns the summed rows of one band into result pixels: k neighbouring
// pixels to a column, the last column perhaps cut short. Compiled for the
// common factors, so that the inner loop has a fixed length.
template <int Bpp, int K>
void emitRow(const quint16 *in, quint32 *out, int width, int k, quint64 whole, quint64 cut)
{
    const int factor = K > 0 ? K : k;
    const int columns = width / factor;
    for (int ox = 0; ox < columns; ++ox, in += std::ptrdiff_t(Bpp) * factor) {
        quint32 b = 0, g = 0, r = 0;
        for (int j = 0; j < factor; ++j)
            b += in[std::ptrdiff_t(Bpp) * j], g += in[std::ptrdiff_t(Bpp) * j + 1],
                r += in[std::ptrdiff_t(Bpp) * j + 2];
        out[ox] = meanPixel(b, g, r, whole);
    }
    if (columns * factor == width)
        return;
    quint32 b = 0, g = 0, r = 0;
    for (int x = columns * factor; x < width; ++x, in += Bpp)
        b += in[0], g += in[1], r += in[2];
    out[columns] = meanPixel(b, g, r, cut);
}

using RowEmitter = void (*)(const quint16 *, quint32 *, int, int, quint64, quint64);

template <int Bpp>
RowEmitter emitterFor(int k)
{
    switch (k) {
    case 2: return emitRow<Bpp, 2>;
    case 3: return emitRow<Bpp, 3>;
    case 4: return emitRow<Bpp, 4>;
    default: return emitRow<Bpp, 0>;
    }
}

// The most rows whose bytes a 16-bit sum holds.
constexpr int MaxReduction = 256;

// Each pixel of the result is the mean of a k x k square of the source; the
// squares on the right and bottom edges may be cut short.
QImage convertReduced(QByteArrayView bytes, const Layout &layout, int k)
{
    const int width = (layout.width + k - 1) / k, height = (layout.height + k - 1) / k;
    QImage image = allocateImage(QSize(width, height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const qsizetype rowBytes = qsizetype(layout.width) * layout.bytesPerPixel;
    const RowEmitter finishRow = layout.bytesPerPixel == 4 ? emitterFor<4>(k) : emitterFor<3>(k);
    std::vector<quint16> columnSums(static_cast<std::size_t>(rowBytes));
    const int lastColumn = layout.width - (width - 1) * k;
    for (int oy = 0; oy < height; ++oy) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        const int rows = std::min(k, layout.height - oy * k);
        for (int i = 0; i < rows; ++i)
            addRow(sourceRow(bytes, layout, oy * k + i), columnSums.data(), rowBytes);
        finishRow(columnSums.data(), reinterpret_cast<quint32 *>(image.scanLine(oy)), layout.width, k,
                  reciprocal(quint64(rows) * k), reciprocal(quint64(rows) * lastColumn));
    }
    return image;
}

} // namespace

Decoded decodeBmp(QByteArrayView bytes, const DecodeRequest &request)
{
    Decoded result;
    const Parsed parsed = parse(bytes, request.maxPixels);
    result.status = parsed.status;
    if (parsed.status != DecodeStatus::Ok)
        return result;
    const Layout &layout = parsed.layout;
    result.naturalSize = QSize(layout.width, layout.height);
    const int k = std::min(largestReduction(result.naturalSize, request.box), MaxReduction);
    result.image = k > 1 ? convertReduced(bytes, layout, k) : convertWhole(bytes, layout);
    if (result.image.isNull())
        result.status = DecodeStatus::OutOfMemory;
    return result;
}

} // namespace tervolo::imaging
