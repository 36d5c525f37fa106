#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <utility>

namespace tervolo::test {

// Encodes a picture of one colour ("bmp", "jpg", "ico" or "png"); a
// progressive JPEG holds several scans.
QByteArray pictureBytes(const char *format, const QSize &size, const QColor &color, bool progressive = false);
// An ICO holding one square image per side, each of one colour, in the order given.
QByteArray multiSizeIco(const QList<std::pair<int, QColor>> &images);
// A 1 x 1 GIF (Qt has no GIF writer).
QByteArray tinyGif();
// An uncompressed BMP of 8 bits a pixel with a palette, of one colour: a
// kind that only Qt's reader reads.
QByteArray paletteBmp(const QSize &size, const QColor &color);
// A bitmap of any depth and kind, written field by field as the format
// describes, so that the kinds Qt's writer leaves out can be had too.
struct BitmapSpec {
    QSize size = {};
    int bits = 24;
    quint32 compression = 0; // 1: runs of 8 bits, 2: runs of 4 bits, 3: bit fields
    bool topDown = false;
    QList<QRgb> palette = {};
    // Red, green, blue and alpha masks: in an info header of more than 40
    // bytes, as many as it has room for; behind one of 40, the first three.
    QList<quint32> masks = {};
    // Of the info header: 0 takes 108 bytes with masks, else 40.
    int infoSize = 0;
    int gap = 0; // bytes between the headers and the pixels
};
// The headers of `spec` followed by `pixels` (rows as stored, or the runs).
QByteArray bitmapBytes(const BitmapSpec &spec, const QByteArray &pixels);
// The stored rows of a bitmap whose every pixel holds `value` (a colour index,
// or the pixel's bits), with their padding.
QByteArray bitmapRows(const BitmapSpec &spec, quint32 value);
// The bytes of one stored row, padding included.
int bitmapStride(const BitmapSpec &spec);

// Where the data of each scan of a JPEG lies: from the end of its header
// to the marker that ends it.
QList<std::pair<qsizetype, qsizetype>> jpegScans(const QByteArray &jpeg);

// Writes a one-colour picture file; the format follows the extension unless given.
void writePicture(const QString &path, const QSize &size, const QColor &color, const char *format = nullptr);

} // namespace tervolo::test
