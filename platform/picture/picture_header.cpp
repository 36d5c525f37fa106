#include "platform/picture/picture_header.h"

#include <QtEndian>

#include <cstdlib>
#include <limits>

namespace tervolo {
namespace {

quint16 le16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint32 le32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }
quint16 be16(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }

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

QSize jpegSize(const QByteArray &b)
{
    qsizetype at = 2;
    while (at + 9 <= b.size()) {
        if (quint8(b[at]) != 0xFF)
            return {};
        const quint8 marker = quint8(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame)
            return QSize(be16(b, at + 7), be16(b, at + 5));
        at += 2 + be16(b, at + 2);
    }
    return {};
}

} // namespace

QSize declaredPictureSize(const QByteArray &b)
{
    if (b.startsWith("BM"))
        return bmpSize(b);
    if ((b.startsWith("GIF87a") || b.startsWith("GIF89a")) && b.size() >= 10)
        return QSize(le16(b, 6), le16(b, 8));
    if (b.size() >= 4 && quint8(b[0]) == 0xFF && quint8(b[1]) == 0xD8)
        return jpegSize(b);
    return {};
}

} // namespace tervolo
