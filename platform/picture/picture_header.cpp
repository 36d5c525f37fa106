#include "platform/picture/picture_header.h"

#include "libs/imaging/jpeg_header.h"

#include <QtEndian>

#include <cstdlib>
#include <limits>

namespace tervolo {
namespace {

quint16 le16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint32 le32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }

QSize bmpSize(const QByteArray &b)
{
    if (b.size() < 26)
        return {};
    const qint32 headerSize = le32(b, 14);
    if (headerSize == 12)
        return QSize(le16(b, 18), le16(b, 20));
    if (headerSize < 40)
        return {};
    // Heights are negative for top-down pictures; -2^31 has no positive
    // twin in 32 bits, so such a size counts as too large.
    const qint64 width = std::abs(qint64(le32(b, 18)));
    const qint64 height = std::abs(qint64(le32(b, 22)));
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
