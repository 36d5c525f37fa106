#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace tervolo::test {

// Writes GIF files block by block (Qt has no GIF writer), so that tests can
// also build broken ones. The image data is LZW with a clear code often enough
// that every code keeps its first width: large, but any decoder reads it.
class GifWriter {
public:
    // Header, logical screen and the global colour table (none when empty).
    GifWriter(int width, int height, const QList<QRgb> &globalPalette = {});

    // `delay` in hundredths of a second.
    GifWriter &graphicControl(int delay, int disposal = 0, int transparentIndex = -1);
    GifWriter &comment(const QByteArray &text);
    GifWriter &application(const QByteArray &identifier, const QByteArray &data);
    // `pixels` are colour indexes, row by row, rect.width() x rect.height().
    GifWriter &image(const QRect &rect, const std::vector<std::uint8_t> &pixels, const QList<QRgb> &localPalette = {});
    // An image of one colour index.
    GifWriter &image(const QRect &rect, std::uint8_t index, const QList<QRgb> &localPalette = {});
    GifWriter &raw(const QByteArray &bytes);
    GifWriter &trailer();

    const QByteArray &bytes() const { return m_bytes; }
    // The size of the file right after each image; a file cut shorter than
    // an image's end lacks that image.
    const QList<qsizetype> &imageEnds() const { return m_imageEnds; }
    // The size of the file after the screen descriptor and after every block.
    const QList<qsizetype> &blockEnds() const { return m_blockEnds; }

private:
    void colourTable(const QList<QRgb> &palette);
    void subBlocks(const QByteArray &data);
    void word(int value);
    GifWriter &endBlock();

    QByteArray m_bytes;
    QList<qsizetype> m_imageEnds;
    QList<qsizetype> m_blockEnds;
    int m_globalColours = 0;
};

} // namespace tervolo::test
