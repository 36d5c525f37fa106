#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace tervolo::test {

// Encodes a picture of one colour ("bmp", "jpg", "ico" or "png").
QByteArray pictureBytes(const char *format, const QSize &size, const QColor &color);
// A 1 x 1 GIF (Qt has no GIF writer).
QByteArray tinyGif();
// Writes a one-colour picture file; the format follows the extension unless given.
void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format = nullptr);

} // namespace tervolo::test
