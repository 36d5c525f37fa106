#include "libs/imaging/bmp_reader.h"

#include "libs/imaging/byte_source.h"
#include "libs/imaging/large_image.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace tervolo::imaging {
namespace {

constexpr quint32 Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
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

// The file header, the largest info header and the colour masks behind it.
constexpr qsizetype HeadBytes = FileHeader + 124 + 12;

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

// `p` holds the first `size` bytes of a file of `fileSize` bytes.
Parsed parse(const uchar *p, qsizetype size, qint64 fileSize, qint64 maxPixels)
{
    Parsed parsed;
    if (size < FileHeader + 40)
        return parsed;
    const std::optional<BmpHeader> header = readBmpHeader(QByteArrayView(p, size));
    if (!header)
        return parsed;
    const qint64 infoSize = header->headerSize;
    if ((infoSize != 40 && infoSize != 108 && infoSize != 124) || FileHeader + infoSize > size)
        return parsed;
    const qint64 width = header->width;
    const qint64 height = header->height;
    if (header->planes != 1 || !isPlainRgb(p, infoSize, header->bits, header->compression, size))
        return parsed;
    const qint64 headersEnd = FileHeader + infoSize + (infoSize == 40 && header->compression == BitFields ? 12 : 0);
    if (width <= 0 || height == 0 || header->offset < headersEnd)
        return parsed;
    if (width * std::abs(height) > maxPixels) {
        parsed.status = DecodeStatus::TooLarge;
        return parsed;
    }
    Layout &layout = parsed.layout;
    layout.width = int(width);
    layout.height = int(std::abs(height));
    layout.topDown = height < 0;
    layout.bytesPerPixel = header->bits / 8;
    layout.offset = header->offset;
    layout.stride = header->stride;
    // The last row needs no padding behind it; nothing past these bytes is read.
    const qint64 needed = layout.offset + layout.stride * (layout.height - 1) + width * layout.bytesPerPixel;
    parsed.status = needed <= fileSize ? DecodeStatus::Ok : DecodeStatus::Invalid;
    return parsed;
}

// Picture rows [first, first + count) in one read: a top-down file stores
// them in that order, a bottom-up one in the reverse order, side by side
// either way. A read fails only when the file was cut after its header.
class Rows {
public:
    Rows(ByteSource &source, const Layout &layout) : m_source(source), m_layout(layout) {}

    bool read(int first, int count)
    {
        const int stored = m_layout.topDown ? first : m_layout.height - first - count;
        m_count = count;
        m_base =
            m_source.read(m_layout.offset + qint64(stored) * m_layout.stride,
                          qsizetype(count - 1) * m_layout.stride + qsizetype(m_layout.width) * m_layout.bytesPerPixel);
        return m_base != nullptr;
    }
    // The i-th row read, from the top.
    const uchar *row(int i) const
    {
        return m_base + qsizetype(m_layout.topDown ? i : m_count - 1 - i) * m_layout.stride;
    }

private:
    ByteSource &m_source;
    const Layout &m_layout;
    const uchar *m_base = nullptr;
    int m_count = 0;
};

// Rows are read a few hundred kilobytes at a time.
constexpr qsizetype BandBytes = qsizetype(256) * 1024;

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

DecodeStatus convertWhole(ByteSource &source, const Layout &layout, QImage &image)
{
    image = allocateImage(QSize(layout.width, layout.height), QImage::Format_RGB32);
    if (image.isNull())
        return DecodeStatus::OutOfMemory;
    const int band = int(std::clamp<qsizetype>(BandBytes / layout.stride, 1, layout.height));
    Rows rows(source, layout);
    for (int y = 0; y < layout.height; y += band) {
        const int count = std::min(band, layout.height - y);
        if (!rows.read(y, count))
            return DecodeStatus::Invalid;
        for (int i = 0; i < count; ++i)
            convertRow(rows.row(i), reinterpret_cast<quint32 *>(image.scanLine(y + i)), layout.width,
                       layout.bytesPerPixel);
    }
    return DecodeStatus::Ok;
}

// Adds one source row into the column sums, byte by byte: the rows of a
// square are summed first, then each square's columns once. Blocks of a
// fixed length let the compiler use vector instructions, once it knows that
// the bytes (which may alias anything) are not the sums.
void addRow(const uchar *__restrict in, quint16 *__restrict sums, qsizetype count)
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
DecodeStatus convertReduced(ByteSource &source, const Layout &layout, int k, QImage &image)
{
    const int width = (layout.width + k - 1) / k, height = (layout.height + k - 1) / k;
    image = allocateImage(QSize(width, height), QImage::Format_RGB32);
    if (image.isNull())
        return DecodeStatus::OutOfMemory;
    const qsizetype rowBytes = qsizetype(layout.width) * layout.bytesPerPixel;
    const RowEmitter finishRow = layout.bytesPerPixel == 4 ? emitterFor<4>(k) : emitterFor<3>(k);
    std::vector<quint16> columnSums(static_cast<std::size_t>(rowBytes));
    const int lastColumn = layout.width - (width - 1) * k;
    // A band holds the rows of whole result rows.
    const int perBand = int(std::max<qsizetype>(1, BandBytes / (k * layout.stride)));
    Rows rows(source, layout);
    for (int first = 0; first < height; first += perBand) {
        const int bandRows = std::min(perBand * k, layout.height - first * k);
        if (!rows.read(first * k, bandRows))
            return DecodeStatus::Invalid;
        for (int oy = first, top = 0; top < bandRows; ++oy, top += k) {
            std::fill(columnSums.begin(), columnSums.end(), 0);
            const int count = std::min(k, bandRows - top);
            for (int i = 0; i < count; ++i)
                addRow(rows.row(top + i), columnSums.data(), rowBytes);
            finishRow(columnSums.data(), reinterpret_cast<quint32 *>(image.scanLine(oy)), layout.width, k,
                      reciprocal(quint64(count) * k), reciprocal(quint64(count) * lastColumn));
        }
    }
    return DecodeStatus::Ok;
}

} // namespace

Decoded decodeBmp(ByteSource &source, const DecodeRequest &request)
{
    Decoded result;
    const qsizetype headSize = qsizetype(std::min<qint64>(source.size(), HeadBytes));
    const uchar *head = source.read(0, headSize);
    const Parsed parsed = head ? parse(head, headSize, source.size(), request.maxPixels) : Parsed{};
    result.status = parsed.status;
    if (parsed.status != DecodeStatus::Ok)
        return result;
    const Layout &layout = parsed.layout;
    result.naturalSize = QSize(layout.width, layout.height);
    const int k = std::min(largestReduction(result.naturalSize, request.box), MaxReduction);
    result.status =
        k > 1 ? convertReduced(source, layout, k, result.image) : convertWhole(source, layout, result.image);
    if (result.status != DecodeStatus::Ok)
        result.image = QImage();
    return result;
}

Decoded decodeBmp(QByteArrayView bytes, const DecodeRequest &request)
{
    MemorySource source(bytes);
    return decodeBmp(source, request);
}

std::optional<BmpHeader> readBmpHeader(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    if (bytes.size() < FileHeader + 12 || p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    BmpHeader header;
    header.offset = qFromLittleEndian<quint32>(p + 10);
    header.headerSize = qFromLittleEndian<quint32>(p + 14);
    if (header.headerSize == 12) {
        // The oldest header: sizes of 16 bits, always bottom-up.
        header.width = qFromLittleEndian<quint16>(p + 18);
        header.height = qFromLittleEndian<quint16>(p + 20);
        header.infoHeld = true;
        header.planes = qFromLittleEndian<quint16>(p + 22);
        header.bits = qFromLittleEndian<quint16>(p + 24);
        header.compression = Uncompressed;
    } else if (header.headerSize >= 40) {
        header.width = qFromLittleEndian<qint32>(p + 18);
        header.height = qFromLittleEndian<qint32>(p + 22);
        header.infoHeld = bytes.size() >= FileHeader + 40;
        if (!header.infoHeld)
            return header;
        header.planes = qFromLittleEndian<quint16>(p + 26);
        header.bits = qFromLittleEndian<quint16>(p + 28);
        header.compression = qFromLittleEndian<quint32>(p + 30);
    } else {
        return std::nullopt;
    }
    header.stride = (header.width * header.bits + 31) / 32 * 4;
    return header;
}

std::optional<BmpRows> bmpRowsHeld(QByteArrayView bytes)
{
    const std::optional<BmpHeader> header = readBmpHeader(bytes);
    if (!header || !header->infoHeld)
        return std::nullopt;
    const quint32 compression = header->compression;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return std::nullopt;
    const qint64 rows = std::abs(header->height);
    if (header->width <= 0 || rows == 0 || rows > std::numeric_limits<int>::max() || header->bits <= 0
        || header->bits > 64 || header->offset < FileHeader + header->headerSize)
        return std::nullopt;
    const qint64 whole = std::clamp<qint64>((bytes.size() - header->offset) / header->stride, 0, rows);
    BmpRows held{int(rows), 0, int(whole)};
    // Rows are stored from the bottom up unless the height is negative.
    if (header->height > 0)
        held.first = int(rows - whole);
    return held;
}

std::optional<QByteArray> bmpUpsideDown(QByteArrayView bytes)
{
    const std::optional<BmpHeader> header = readBmpHeader(bytes);
    if (!header || header->headerSize < 40 || !header->infoHeld)
        return std::nullopt;
    const qint64 height = header->height;
    if (height >= 0 || height == std::numeric_limits<qint32>::min())
        return std::nullopt;
    QByteArray flipped = bytes.toByteArray();
    constexpr qsizetype HeightAt = 22;
    qToLittleEndian<qint32>(qint32(-height), flipped.data() + HeightAt);
    return flipped;
}

} // namespace tervolo::imaging
