#include "platform/picture/plugin_reader.h"

#include "platform/picture/picture_loader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace tervolo {
namespace {

constexpr QRgb Black = 0xFF000000u;

// A reader over the bytes, at the image asked for.
class Reading {
public:
    Reading(const QByteArray &bytes, const QByteArray &format, int index)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(format);
        m_reader.setAutoTransform(true);
        m_ready = index <= 0 || m_reader.jumpToImage(index);
    }

    QImageReader &reader() { return m_reader; }
    bool ready() const { return m_ready; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
    bool m_ready = false;
};

bool isIndexed(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

// What a picture of colour indexes is filled with before the plugin writes
// into it: the last index, which a palette of fewer colours leaves free.
uint markIndex(QImage::Format format) { return format == QImage::Format_Indexed8 ? 255 : 1; }

QImage blank(QSize size, QImage::Format format, uint index)
{
    QImage image(size, format);
    if (image.isNull())
        return image;
    if (isIndexed(format)) {
        image.setColorCount(format == QImage::Format_Indexed8 ? 256 : 2);
        image.fill(index);
    } else {
        image.fill(Qt::black);
    }
    return image;
}

bool holdsIndex(const QImage &image, uchar index)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        if (std::find(row, row + image.width(), index) != row + image.width())
            return true;
    }
    return false;
}

// Whether the pixels that the plugin left as it found them already show
// black; makes them so when the mark lies past the picture's own colours.
bool markShowsBlack(QImage &image, uint mark)
{
    // Two colours leave no index to spare, and the 1-bit plugin swaps them to
    // suit itself.
    if (image.format() != QImage::Format_Indexed8)
        return false;
    if (image.colorCount() <= int(mark)) {
        const int had = image.colorCount();
        image.setColorCount(int(mark) + 1);
        for (int i = had; i <= int(mark); ++i)
            image.setColor(i, Black);
        return true;
    }
    return image.color(int(mark)) == Black || !holdsIndex(image, uchar(mark));
}

// `first` and `second`, read over two different indexes, in colours; the
// pixels whose index differs were written by neither read and show black.
QImage blackWhereReadsDiffer(const QImage &first, const QImage &second)
{
    QImage shown =
        first.convertToFormat(first.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (shown.isNull())
        return shown;
    const qsizetype used = (qsizetype(first.width()) * first.depth() + 7) / 8;
    for (int y = 0; y < first.height(); ++y) {
        if (std::memcmp(first.constScanLine(y), second.constScanLine(y), std::size_t(used)) == 0)
            continue;
        auto *out = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (first.pixelIndex(x, y) != second.pixelIndex(x, y))
                out[x] = Black;
    }
    return shown;
}

// Qt's GIF reader clears its picture to zero bytes, which in an RGB32
// picture are black without the opaque alpha that the format promises: drawn
// onto a picture that keeps alpha (an animation's frames) they would let
// through what lies beneath.
QImage opaque(QImage image)
{
    if (image.format() != QImage::Format_RGB32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= Black;
    }
    return image;
}

} // namespace

QImage readThroughPlugin(const QByteArray &bytes, const QByteArray &format, int index, Unwritten unwritten)
{
    limitPictureReaders();
    Reading first(bytes, format, index);
    if (!first.ready())
        return {};
    const QSize size = first.reader().size();
    const QImage::Format kind = first.reader().imageFormat();
    if (!size.isValid() || kind == QImage::Format_Invalid)
        return opaque(first.reader().read());
    const bool indexed = isIndexed(kind);
    QImage image = blank(size, kind, indexed ? markIndex(kind) : 0);
    if (image.isNull() || !first.reader().read(&image))
        return {};
    if (!isIndexed(image.format()) || unwritten == Unwritten::WholeRowsOnly
        || markShowsBlack(image, markIndex(image.format())))
        return image;
    Reading second(bytes, format, index);
    QImage again = blank(image.size(), image.format(), markIndex(image.format()) ^ 1);
    if (!second.ready() || again.isNull() || !second.reader().read(&again) || again.size() != image.size()
        || again.format() != image.format())
        return {};
    return blackWhereReadsDiffer(image, again);
}

} // namespace tervolo
