/*
 * Converts an image to a fixed byte layout and back. packPicture converts the image to
 * premultiplied ARGB, writes the magic, the width and the height, then copies each scan line as
 * little-endian 32-bit words. unpackPicture checks the same header, requires the byte count to
 * equal width × height × 4 plus the header exactly, and fills a fresh image row by row. Both
 * directions share the magic, the 12-byte header size and the side limit, so a change to one must
 * be matched in the other.
 */
#include "libs/imaging/packed_picture.h"

#include <QtEndian>

#include <cstring>

namespace tervolo::imaging {
namespace {

constexpr char Magic[4] = {'T', 'V', 'P', 'X'};
constexpr qsizetype HeaderSize = 12;
// The program's own pictures are icons; a larger one is not one of them.
constexpr quint32 MaxSide = 1024;

} // namespace

QByteArray packPicture(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull() || quint32(pixels.width()) > MaxSide || quint32(pixels.height()) > MaxSide)
        return {};
    // Example: a 16 × 16 icon takes 12 + 16 · 16 · 4 = 1036 bytes.
    QByteArray bytes(HeaderSize + qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
    char *out = bytes.data();
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<quint32>(quint32(pixels.width()), out + 4);
    qToLittleEndian<quint32>(quint32(pixels.height()), out + 8);
    out += HeaderSize;
    for (int y = 0; y < pixels.height(); ++y) {
        // Each row is converted on its own, and out advances by exactly width × 4, so the packed
        // rows follow one another with no gap.
        qToLittleEndian<quint32>(pixels.constScanLine(y), pixels.width(), out);
        out += qsizetype(pixels.width()) * 4;
    }
    return bytes;
}

bool isPackedPicture(QByteArrayView bytes)
{
    return bytes.size() >= HeaderSize && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0;
}

QImage unpackPicture(QByteArrayView bytes)
{
    if (!isPackedPicture(bytes))
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes.data() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.data() + 8);
    // Zero sides and sides past MaxSide are refused before the length check, and the length must
    // match exactly, so trailing bytes also give a null image.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide
        || bytes.size() != HeaderSize + qsizetype(width) * height * 4)
        return {};
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // The image's allocation can fail and leave it null.
    if (picture.isNull())
        return {};
    const char *row = bytes.data() + HeaderSize;
    for (int y = 0; y < picture.height(); ++y) {
        qFromLittleEndian<quint32>(row, picture.width(), picture.scanLine(y));
        row += qsizetype(width) * 4;
    }
    return picture;
}

} // namespace tervolo::imaging
