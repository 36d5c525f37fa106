#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <utility>

namespace tervolo::test {

// Encodes a picture of one colour ("bmp", "jpg", "ico" or "png").
QByteArray pictureBytes(const char *format, const QSize &size, const QColor &color);
// An ICO holding one square image per side, each of one colour, in the order given.
QByteArray multiSizeIco(const QList<std::pair<int, QColor>> &images);
// A 1 x 1 GIF (Qt has no GIF writer).
QByteArray tinyGif();
// An uncompressed BMP of 8 bits a pixel with a palette, of one colour: a
// kind that only Qt's reader reads.
QByteArray paletteBmp(const QSize &size, const QColor &color);
// Writes a one-colour picture file; the format follows the extension unless given.
void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format = nullptr);

} // namespace tervolo::test
