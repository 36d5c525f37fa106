/*
 * Makes picture files for the tests. Some come from Qt's writers, such as one-colour images,
 * multi-size ICOs and palette BMPs; others are assembled byte by byte, such as BMPs of any header
 * layout and depth. jpegScans() finds where each scan's data lies in a JPEG, and writePicture()
 * saves a one-colour picture to disk.
 */
#include "support/pictures.h"

#include "support/test_environment.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>

namespace tervolo::test {

// The image is filled with a single colour and encoded at quality 100; progressive applies only to
// formats whose writer supports it.
QByteArray pictureBytes(const char *format, const QSize &size, const QColor &color, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Builds each size as its own single-image ICO, then joins them. The 16-byte directory entries are
// kept together, and bytes 12..15 of each are rewritten with the image's new little-endian data
// offset. For two images the header is 6 + 32 = 38 bytes, so the first image's data starts at 38
// and the second at 38 plus the first payload's size.
QByteArray multiSizeIco(const QList<std::pair<int, QColor>> &images)
{
    // Qt writes one image per ICO: a 6-byte header, a 16-byte entry, the data.
    QByteArray entries;
    QByteArray data;
    const int headerSize = 6 + 16 * int(images.size());
    for (const auto &[side, color] : images) {
        const QByteArray single = pictureBytes("ico", {side, side}, color);
        QByteArray entry = single.mid(6, 16);
        const QByteArray payload = single.mid(22);
        const quint32 offset = quint32(headerSize + data.size());
        entry[12] = char(offset & 0xFF);
        entry[13] = char((offset >> 8) & 0xFF);
        entry[14] = char((offset >> 16) & 0xFF);
        entry[15] = char((offset >> 24) & 0xFF);
        entries += entry;
        data += payload;
    }
    // The image count is written as one byte followed by zero, so only up to 255 images fit.
    QByteArray header("\0\0\1\0", 4);
    header += char(images.size());
    header += '\0';
    return header + entries + data;
}

QByteArray tinyGif()
{
    return QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
}

// Index 0 is black and index 1 the given colour; fill(1) makes every pixel use index 1.
QByteArray paletteBmp(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), color.rgb()});
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "bmp");
    return bytes;
}

QByteArray bitmapBytes(const BitmapSpec &spec, const QByteArray &pixels)
{
    // Without an explicit size, the header is 40 bytes with no masks or 108 with masks. A 40-byte
    // header with masks puts three 4-byte masks right behind it, which adds 12 bytes.
    const int infoSize = spec.infoSize != 0 ? spec.infoSize : spec.masks.isEmpty() ? 40 : 108;
    const int masksBehind = infoSize == 40 && !spec.masks.isEmpty() ? 12 : 0;
    const int paletteAt = 14 + infoSize + masksBehind;
    // For example, 24 bits with no masks and no palette gives 14 + 40 = 54 as the pixel offset.
    // Each palette entry adds 4 bytes, and gap adds bytes after that.
    const int offset = paletteAt + 4 * int(spec.palette.size()) + spec.gap;
    QByteArray b(offset, '\0');
    auto *p = reinterpret_cast<uchar *>(b.data());
    p[0] = 'B', p[1] = 'M';
    qToLittleEndian<quint32>(quint32(offset + pixels.size()), p + 2);
    qToLittleEndian<quint32>(quint32(offset), p + 10);
    qToLittleEndian<quint32>(quint32(infoSize), p + 14);
    qToLittleEndian<qint32>(spec.size.width(), p + 18);
    qToLittleEndian<qint32>(spec.topDown ? -spec.size.height() : spec.size.height(), p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(spec.bits), p + 28);
    qToLittleEndian<quint32>(spec.compression, p + 30);
    qToLittleEndian<quint32>(quint32(pixels.size()), p + 34);
    qToLittleEndian<quint32>(quint32(spec.palette.size()), p + 46);
    // Masks always start at byte 54, where the header's first 40 bytes end. A 108-byte header has
    // room for 17 but takes 4; a 52-byte header takes 3.
    const int maskRoom = masksBehind != 0 ? 3 : (infoSize - 40) / 4;
    for (int i = 0; i < spec.masks.size() && i < std::min(maskRoom, 4); ++i)
        qToLittleEndian<quint32>(spec.masks[i], p + 54 + 4 * i);
    for (int i = 0; i < spec.palette.size(); ++i) {
        uchar *entry = p + paletteAt + 4 * i;
        const QRgb colour = spec.palette[i];
        // Palette entries are stored blue, green, red, with the fourth byte left zero.
        entry[0] = uchar(qBlue(colour)), entry[1] = uchar(qGreen(colour)), entry[2] = uchar(qRed(colour));
    }
    return b + pixels;
}

// Rows are padded to whole 4-byte words. For example, 3 pixels at 24 bits need 72 bits, giving (72
// + 31) / 32 * 4 = 12 bytes, and 5 pixels at 1 bit give 4 bytes.
int bitmapStride(const BitmapSpec &spec) { return (spec.size.width() * spec.bits + 31) / 32 * 4; }

QByteArray bitmapRows(const BitmapSpec &spec, quint32 value)
{
    const int stride = bitmapStride(spec);
    QByteArray row(stride, '\0');
    for (int x = 0; x < spec.size.width(); ++x) {
        for (int bit = 0; bit < spec.bits; ++bit) {
            // Pixels fill each byte from its highest bit; wider pixels are
            // stored little-endian.
            if (!(value >> bit & 1))
                continue;
            // For depths below 8, the bit order within a pixel is mirrored. With 4 bits and value
            // 3, pixel 0's bits 0 and 1 land on byte bits 4 and 5, giving byte 0x30. For 16 bits
            // and value 0x0102, bit 1 lands in byte 0 and bit 8 in byte 1, giving bytes 02 01.
            const qint64 at = qint64(x) * spec.bits + (spec.bits >= 8 ? bit : spec.bits - 1 - bit);
            const int byteBit = spec.bits >= 8 ? int(at % 8) : 7 - int(at % 8);
            row[qsizetype(at / 8)] = char(uchar(row[qsizetype(at / 8)]) | uchar(1 << byteBit));
        }
    }
    // Every row is the same, so one row built once is repeated for the full height.
    return row.repeated(spec.size.height());
}

// Walks the segments after SOI, skipping each one by its big-endian length, which includes the two
// length bytes. It stops at EOI (0xD9), at a byte that is not 0xFF, or when fewer than four bytes
// remain. For each SOS (0xDA) the span runs from the end of the scan header to the next real
// marker, found by skipping stuffed 0xFF 00 pairs and restart markers D0..D7. Reads past the end
// yield 0.
QList<std::pair<qsizetype, qsizetype>> jpegScans(const QByteArray &jpeg)
{
    const auto byte = [&](qsizetype at) { return at < jpeg.size() ? uchar(jpeg[at]) : 0; };
    // A marker, not a stuffed 0xFF byte nor a restart within the data.
    const auto endsData = [&](qsizetype at) {
        return byte(at) == 0xFF && byte(at + 1) != 0 && (byte(at + 1) < 0xD0 || byte(at + 1) > 0xD7);
    };
    QList<std::pair<qsizetype, qsizetype>> scans;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF && byte(at + 1) != 0xD9) {
        const uchar marker = byte(at + 1);
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
        if (marker != 0xDA)
            continue;
        qsizetype end = at;
        while (end + 1 < jpeg.size() && !endsData(end))
            ++end;
        scans.append({at, end});
        at = end;
    }
    return scans;
}

// The format is given as a lowercased file suffix unless format is passed explicitly.
void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    writeFile(path, pictureBytes(format ? format : suffix.constData(), size, color));
}

} // namespace tervolo::test
