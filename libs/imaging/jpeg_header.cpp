/*
 * Reads a JPEG's size, component count, progressive flag and EXIF orientation by walking its
 * markers up to the first frame header, without decoding. probeJpeg steps from segment to segment.
 * It keeps the orientation from the first APP1 segment that yields one, parsed as EXIF through
 * TiffReader's bounds-checked reads. It returns at the frame header. The ByteSource overload runs
 * the same walk on ever longer prefixes of the file.
 */
#include "libs/imaging/jpeg_header.h"

#include "libs/imaging/byte_source.h"

#include <QtEndian>

#include <cstring>

namespace tervolo::imaging {
namespace {

quint16 be16(const uchar *p) { return qFromBigEndian<quint16>(p); }

// A TIFF structure inside the EXIF segment, in its own byte order; every
// read is checked against the segment's end.
class TiffReader {
public:
    TiffReader(const uchar *data, qsizetype size) : m_data(data), m_size(size)
    {
        // Byte orders other than "II" and "MM" set the size to 0, so every read yields 0 and
        // valid() fails.
        if (size >= 8 && data[0] == 'I' && data[1] == 'I')
            m_little = true;
        else if (size >= 8 && data[0] == 'M' && data[1] == 'M')
            m_little = false;
        else
            m_size = 0;
    }

    bool valid() const { return m_size > 0 && u16(2) == 42; }
    quint16 u16(qsizetype at) const
    {
        // An offset out of range reads as 0, so a bad IFD offset gives zero entries rather than a
        // stray read.
        if (at < 0 || at + 2 > m_size)
            return 0;
        return m_little ? qFromLittleEndian<quint16>(m_data + at) : qFromBigEndian<quint16>(m_data + at);
    }
    quint32 u32(qsizetype at) const
    {
        if (at < 0 || at + 4 > m_size)
            return 0;
        return m_little ? qFromLittleEndian<quint32>(m_data + at) : qFromBigEndian<quint32>(m_data + at);
    }
    qsizetype size() const { return m_size; }

private:
    const uchar *m_data;
    qsizetype m_size;
    bool m_little = true;
};

int exifOrientation(const uchar *segment, qsizetype size)
{
    static const char exif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (size < 6 || std::memcmp(segment, exif, 6) != 0)
        return 0;
    const TiffReader tiff(segment + 6, size - 6);
    if (!tiff.valid())
        return 0;
    // Each IFD entry is 12 bytes after a 2-byte count: tag, type, count, then the value, whose
    // first two bytes hold a SHORT. With the IFD at 8, entry 1 starts at 8 + 2 + 12 = 22.
    const qsizetype ifd = tiff.u32(4);
    const int entries = tiff.u16(ifd);
    constexpr quint16 OrientationTag = 0x0112, ShortType = 3;
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        if (entry + 12 > tiff.size())
            break;
        if (tiff.u16(entry) == OrientationTag && tiff.u16(entry + 2) == ShortType) {
            const int value = tiff.u16(entry + 8);
            // A present but out-of-range value still counts as found (1), so probeJpeg stops
            // looking at later APP1 segments; 0 means no tag and lets them be tried.
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 0;
}

bool isFrameMarker(uchar marker)
{
    // 0xC4, 0xC8 and 0xCC lie in the frame range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(uchar marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

} // namespace

QSize JpegHeader::naturalSize() const { return swapsAxes(orientation) ? storedSize.transposed() : storedSize; }

bool swapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

bool looksLikeJpeg(QByteArrayView bytes)
{
    return bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

std::optional<JpegHeader> probeJpeg(QByteArrayView bytes)
{
    if (!looksLikeJpeg(bytes))
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    JpegHeader header;
    int orientation = 0;
    qsizetype at = 2;
    // Four bytes are needed to read a marker and its length.
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const uchar marker = data[at + 1];
        // Advancing by one lets the next 0xFF start the marker.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // image ends or data starts before a frame
            return std::nullopt;
        const qsizetype length = be16(data + at + 2);
        // The length counts its own two bytes, so the payload is length - 2 bytes from at + 4.
        if (length < 2 || at + 2 + length > size)
            return std::nullopt;
        const uchar *segment = data + at + 4;
        if (marker == 0xE1 && orientation == 0)
            orientation = exifOrientation(segment, length - 2);
        if (isFrameMarker(marker)) {
            // The payload needs precision (1), height (2), width (2) and component count (1),
            // hence length 8.
            if (length < 8)
                return std::nullopt;
            header.storedSize = QSize(be16(segment + 3), be16(segment + 1));
            header.components = segment[5];
            header.progressive = isProgressiveFrame(marker);
            header.orientation = orientation == 0 ? 1 : orientation;
            // A height of 0 is given later in the file and is refused here.
            if (header.storedSize.isEmpty())
                return std::nullopt;
            return header;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// What a file holds before its frame header is rarely more than its first
// kilobytes; more is read only when the probe runs out of bytes.
std::optional<JpegHeader> probeJpeg(ByteSource &source)
{
    // Reads 64 KB, then 256 KB, 1 MB and so on, stopping once the whole file has been tried.
    for (qint64 length = qint64(64) * 1024;; length *= 4) {
        const qsizetype take = qsizetype(std::min(length, source.size()));
        const uchar *head = source.read(0, take);
        if (!head)
            return std::nullopt;
        const auto header = probeJpeg(QByteArrayView(head, take));
        if (header || take == source.size())
            return header;
    }
}

} // namespace tervolo::imaging
