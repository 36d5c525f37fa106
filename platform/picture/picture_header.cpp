#include "platform/picture/picture_header.h"

#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/jpeg_header.h"

#include <QtEndian>

#include <cstdlib>
#include <limits>
#include <optional>

namespace tervolo {
namespace {

quint16 le16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

QSize bmpSize(const QByteArray &b)
{
    const std::optional<imaging::BmpHeader> header = imaging::readBmpHeader(b);
    // No bitmap has an info header of 2 GB or more: such a size tells none.
    if (!header || header->headerSize > std::numeric_limits<qint32>::max())
        return {};
    // Heights are negative for top-down pictures; -2^31 has no positive
    // twin in 32 bits, so such a size counts as too large.
    const qint64 width = std::abs(header->width);
    const qint64 height = std::abs(header->height);
    const qint64 limit = std::numeric_limits<int>::max();
    return QSize(int(qMin(width, limit)), int(qMin(height, limit)));
}

} // namespace

QSize declaredPictureSize(const QByteArray &b)
{
    if (b.startsWith("BM"))
        return bmpSize(b);
    if ((b.startsWith("GIF87a") || b.startsWith("GIF89a")) && b.size() >= 10)
        return QSize(le16(b, 6), le16(b, 8));
    if (const auto jpeg = imaging::probeJpeg(b))
        return jpeg->storedSize;
    return {};
}

} // namespace tervolo
