/*
 * Decodes device-independent bitmaps into 32-bit QImages. readHeader parses either the 12-byte
 * core header or an info header of 40 to 1024 bytes, and plausible bounds the size. readColorTable
 * builds a palette padded to the full index range. The compression then picks decodeRows for plain
 * and bitfield pixels or decodeRle for RLE4 and RLE8. decodePackedDib finds where the pixel rows
 * start when the header, table and rows share one block, and then follows the same path.
 */
#include "libs/metafile/metafile_dib.h"

#include <algorithm>
#include <array>

namespace tervolo::metafile {
namespace {

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

struct DibHeader {
    qint64 width = 0;
    qint64 height = 0; // negative: rows run top-down
    int bitCount = 0;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
    bool coreHeader = false;
    qint64 tableOffset = 0; // where the colour table starts in the info block
};

bool readHeader(Reader &r, DibHeader &h)
{
    const quint32 size = r.u32();
    // The core header stores 16-bit dimensions and has no compression or colour count, and its
    // table follows at once.
    if (size == 12) {
        h.coreHeader = true;
        h.width = r.u16();
        h.height = r.i16();
        r.u16(); // planes
        h.bitCount = r.u16();
        h.tableOffset = 12;
        return r.ok();
    }
    // Sizes from 13 to 39 bytes, and any size above 1024, are refused.
    if (size < 40 || size > 1024)
        return false;
    h.width = r.i32();
    h.height = r.i32();
    r.u16(); // planes
    h.bitCount = r.u16();
    h.compression = r.u32();
    // Skips the image size and the two resolutions, three 32-bit fields.
    r.skip(12); // image size, resolution
    h.colorsUsed = r.u32();
    r.u32(); // colours important
    h.tableOffset = size;
    if (h.compression == BitFields || h.compression == AlphaBitFields) {
        // A plain 40-byte header keeps its masks right after it.
        const bool masksOutside = size < 52;
        // A fourth (alpha) mask is read for AlphaBitFields, or when the header is large enough to
        // hold one. Example: a 40-byte BitFields header reads three masks at bytes 40 to 51, and
        // its table then starts at 52. A 108-byte header holds its masks inside it, so its table
        // stays at 108.
        const int count = (h.compression == AlphaBitFields || size >= 56) ? 4 : 3;
        for (int i = 0; i < count; ++i)
            h.masks[i] = r.u32();
        if (masksOutside)
            h.tableOffset = size + 4 * count;
    }
    return r.ok();
}

bool plausible(const DibHeader &h)
{
    // Any depth other than these refuses the bitmap, before anything is allocated.
    static constexpr int depths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(depths), std::end(depths), h.bitCount) == std::end(depths))
        return false;
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    // Each side is bounded first, so the product below is at most 10^16 and cannot overflow a
    // qint64.
    if (h.width <= 0 || rows <= 0 || h.width > MaxBitmapPixels || rows > MaxBitmapPixels)
        return false;
    return h.width * rows <= MaxBitmapPixels;
}

// Colour table entries: 4-byte RGBQUADs, 3-byte RGBTRIPLEs in the old core
// header, or 16-bit palette indexes.
qint64 tableEntries(const DibHeader &h)
{
    if (h.bitCount > 8)
        return h.colorsUsed;
    // At 8 bits or fewer, a zero count means the full 2^bitCount entries; above 8 bits the table
    // is only as long as colorsUsed says.
    return h.colorsUsed != 0 ? h.colorsUsed : (1u << h.bitCount);
}

int entryBytes(const DibHeader &h, const DibOptions &options)
{
    if (options.paletteIndexes)
        return 2;
    return h.coreHeader ? 3 : 4;
}

bool readColorTable(Reader info, const DibHeader &h, const DibOptions &options, QList<QRgb> &table)
{
    const qint64 entries = tableEntries(h);
    if (entries > 65536)
        return false;
    info.seek(h.tableOffset);
    const int bytes = entryBytes(h, options);
    // The whole table must be present even when it goes unused, otherwise the bitmap is refused.
    if (!info.has(entries * bytes))
        return false;
    if (h.bitCount > 8)
        return true; // an optional table that nothing uses
    table.resize(1 << h.bitCount, qRgb(0, 0, 0));
    for (qint64 i = 0; i < entries; ++i) {
        QRgb colour;
        if (options.paletteIndexes) {
            const quint16 index = info.u16();
            // An index past the end of the supplied palette, or no palette at all, gives black.
            const bool known = options.palette && index < options.palette->size();
            colour = known ? options.palette->at(index) : qRgb(0, 0, 0);
        } else {
            // The entries are stored blue, green, red, followed by a reserved byte in the 4-byte
            // form.
            const quint8 b = info.u8(), g = info.u8(), r = info.u8();
            if (bytes == 4)
                info.u8();
            colour = qRgb(r, g, b);
        }
        if (i < table.size())
            table[i] = colour;
    }
    return info.ok();
}

struct MaskChannel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;
};

// shift is the position of the lowest set bit and bits the count of contiguous ones above it.
// Example: 0x03E0 gives shift 5 and bits 5; a zero mask gives bits 0.
MaskChannel channel(quint32 mask)
{
    MaskChannel c{mask, 0, 0};
    if (mask == 0)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

// Channels of 8 bits or more keep their top 8 bits; narrower ones are scaled to 0 to 255 with
// rounding. Example, 5 bits: 31 becomes (7905+15)/31 = 255 and 16 becomes (4080+15)/31 = 132.
int expand(quint32 value, const MaskChannel &c)
{
    if (c.bits == 0)
        return 0;
    quint32 v = (value & c.mask) >> c.shift;
    if (c.bits >= 8)
        return int(v >> (c.bits - 8));
    const quint32 max = (1u << c.bits) - 1;
    return int((v * 255 + max / 2) / max);
}

class RowDecoder {
public:
    RowDecoder(const DibHeader &h, const QList<QRgb> &table, bool keepAlpha)
        : m_h(h), m_table(table), m_keepAlpha(keepAlpha)
    {
        std::array<quint32, 4> masks = h.masks;
        const bool fields = h.compression == BitFields || h.compression == AlphaBitFields;
        // Without bitfields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 with the top byte
        // as alpha, which is used only when keepAlpha is set.
        if (!fields && h.bitCount == 16)
            masks = {0x7C00, 0x03E0, 0x001F, 0};
        if (!fields && h.bitCount == 32)
            masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        for (int i = 0; i < 4; ++i)
            m_channels[i] = channel(masks[i]);
    }

    void decode(const uchar *src, QRgb *dst) const
    {
        const int bits = m_h.bitCount;
        for (qint64 x = 0; x < m_h.width; ++x) {
            if (bits <= 8) {
                // Packed pixels fill each byte from the most significant bit down. Example, 4 bits
                // at x=3: bit=12 and shift=0, so the low nibble of byte 1.
                const qint64 bit = x * bits;
                const int shift = 8 - bits - int(bit % 8);
                const int index = (src[bit / 8] >> shift) & ((1 << bits) - 1);
                dst[x] = m_table[index];
            } else if (bits == 24) {
                // 24-bit pixels are stored blue, green, red.
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            } else {
                const quint32 v = bits == 16 ? quint32(src[2 * x] | (src[2 * x + 1] << 8))
                                             : quint32(src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16)
                                                       | (quint32(src[4 * x + 3]) << 24));
                // Premultiplied colour can never exceed its alpha.
                const int a = m_keepAlpha ? expand(v, m_channels[3]) : 255;
                dst[x] = qRgba(std::min(expand(v, m_channels[0]), a), std::min(expand(v, m_channels[1]), a),
                               std::min(expand(v, m_channels[2]), a), a);
            }
        }
    }

private:
    // The decoder holds references, so the header and table must outlive it, as they do in
    // decodeRows.
    const DibHeader &m_h;
    const QList<QRgb> &m_table;
    bool m_keepAlpha;
    std::array<MaskChannel, 4> m_channels;
};

QImage::Format outputFormat(bool keepAlpha)
{
    return keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

DibResult decodeRows(const DibHeader &h, const QList<QRgb> &table, Reader bits, bool keepAlpha)
{
    // Rows are padded to a multiple of 4 bytes. Example: width 3 at 24 bits gives (72+31)/32 = 3
    // words, so 12 bytes.
    const qint64 stride = ((h.width * h.bitCount + 31) / 32) * 4;
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    // The whole pixel block is requested at once; a short block refuses the bitmap.
    const uchar *src = bits.bytes(stride * rows);
    if (!src)
        return {DibStatus::Broken, {}};
    QImage image(int(h.width), int(rows), outputFormat(keepAlpha));
    if (image.isNull())
        return {DibStatus::Broken, {}};
    const RowDecoder decoder(h, table, keepAlpha);
    for (qint64 y = 0; y < rows; ++y) {
        // A positive height stores rows bottom-up, so the first stored row fills the last
        // scanline.
        const qint64 target = h.height < 0 ? y : rows - 1 - y;
        decoder.decode(src + y * stride, reinterpret_cast<QRgb *>(image.scanLine(int(target))));
    }
    return {DibStatus::Ok, image};
}

// Run-length encoded rows (always bottom-up). Pixels the stream leaves out
// keep colour 0; runs that reach past the edge are cut there.
DibResult decodeRle(const DibHeader &h, const QList<QRgb> &table, Reader bits)
{
    if (h.height < 0)
        return {DibStatus::Broken, {}};
    // Uses the original height as the row count, since a negative height was refused just above.
    QImage image(int(h.width), int(h.height), QImage::Format_RGB32);
    if (image.isNull())
        return {DibStatus::Broken, {}};
    // Pixels that the stream skips keep table entry 0.
    image.fill(table.value(0, qRgb(0, 0, 0)));
    const bool four = h.compression == Rle4;
    qint64 x = 0, y = 0;
    // Writes only inside the image but always advances x, and rows count from the bottom.
    const auto put = [&](int index) {
        if (x < h.width && y < h.height)
            reinterpret_cast<QRgb *>(image.scanLine(int(h.height - 1 - y)))[x] = table.value(index, qRgb(0, 0, 0));
        ++x;
    };
    // The loop also ends when fewer than 2 bytes remain, so a stream with no end marker still
    // decodes as Ok.
    while (bits.remaining() >= 2 && y < h.height) {
        const int count = bits.u8();
        const int value = bits.u8();
        // An encoded run repeats one byte; in RLE4 it alternates the high and low nibbles.
        // Example: count 5 and value 0x12 give 1,2,1,2,1.
        if (count > 0) {
            for (int i = 0; i < count && x < h.width; ++i)
                put(four ? ((i % 2) ? (value & 15) : (value >> 4)) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            x += bits.u8();
            y += bits.u8();
        } else {
            const int bytes = four ? (value + 1) / 2 : value;
            // Absolute runs are padded to an even byte count. Example: RLE4 with value 5 needs 3
            // bytes and reads 4.
            const uchar *run = bits.bytes(bytes + (bytes & 1));
            if (!run)
                return {DibStatus::Broken, {}};
            for (int i = 0; i < value && x < h.width; ++i)
                put(four ? ((i % 2) ? (run[i / 2] & 15) : (run[i / 2] >> 4)) : run[i]);
        }
    }
    return {DibStatus::Ok, image};
}

} // namespace

DibResult decodeDib(Reader info, Reader bits, const DibOptions &options)
{
    DibHeader h;
    if (!readHeader(info, h) || !plausible(h))
        return {DibStatus::Broken, {}};
    QList<QRgb> table;
    if (!readColorTable(info, h, options, table))
        return {DibStatus::Broken, {}};
    switch (h.compression) {
    // Uncompressed pixels keep alpha only at 32 bits.
    case Rgb: return decodeRows(h, table, bits, options.keepAlpha && h.bitCount == 32);
    case BitFields:
    case AlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return {DibStatus::Broken, {}};
        return decodeRows(h, table, bits, options.keepAlpha);
    case Rle8:
    case Rle4:
        // RLE8 requires 8-bit pixels and RLE4 requires 4-bit pixels; any mismatch is refused.
        if (h.bitCount != (h.compression == Rle8 ? 8 : 4))
            return {DibStatus::Broken, {}};
        return decodeRle(h, table, bits);
    // Any compression value not handled above is reported as Unsupported rather than Broken.
    default: return {DibStatus::Unsupported, {}};
    }
}

DibResult decodePackedDib(Reader packed, const DibOptions &options)
{
    // Parses a copy, so that decodeDib reads the header again from the start of packed.
    Reader probe = packed;
    DibHeader h;
    if (!readHeader(probe, h) || !plausible(h))
        return {DibStatus::Broken, {}};
    // Example: a 40-byte header at 8 bits with colorsUsed 0 puts the rows at 40 + 256 × 4 = 1064.
    // For palette indexes the entries are 2 bytes each.
    const qint64 bitsOffset = h.tableOffset + tableEntries(h) * entryBytes(h, options);
    // An offset exactly at the end gives empty rows, which decodeRows then refuses as too short.
    if (bitsOffset > packed.size())
        return {DibStatus::Broken, {}};
    return decodeDib(packed, packed.sub(bitsOffset, packed.size() - bitsOffset), options);
}

} // namespace tervolo::metafile
