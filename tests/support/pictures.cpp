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

QByteArray tinyGif()
{
    return QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
}

void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    writeFile(path, pictureBytes(format ? format : suffix.constData(), size, color));
}

} // namespace tervolo::test
