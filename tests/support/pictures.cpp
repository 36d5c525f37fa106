#include "support/pictures.h"

#include "support/test_environment.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace tervolo::test {

QByteArray pictureBytes(const char *format, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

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
    QByteArray header("\0\0\1\0", 4);
    header += char(images.size());
    header += '\0';
    return header + entries + data;
}

QByteArray tinyGif()
{
    return QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
}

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

void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    writeFile(path, pictureBytes(format ? format : suffix.constData(), size, color));
}

} // namespace tervolo::test
