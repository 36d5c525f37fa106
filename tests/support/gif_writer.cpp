/*
 * Builds a GIF file in memory block by block. The constructor writes the header, the screen
 * descriptor and the global table. Each chained call then appends one extension, image, raw chunk
 * or trailer and records the file size at its end in blockEnds, and for images also in imageEnds,
 * so that tests can cut the file at block boundaries. Pixel data goes through a literal-only LZW
 * encoder and a bit packer that puts the least significant bit first.
 */
#include "support/gif_writer.h"

#include <algorithm>

namespace tervolo::test {
namespace {

// The bits a colour table of `colours` entries needs (a table holds 2^bits).
int tableBits(qsizetype colours)
{
    // Starts at one because a GIF table holds at least two entries; for example 3 colours need 2
    // bits, 5 need 3, and 256 need 8.
    int bits = 1;
    while ((qsizetype(1) << bits) < colours)
        ++bits;
    return bits;
}

class BitWriter {
public:
    void put(int code, int width)
    {
        // Each new code goes above the bits still held, so codes come out least significant bit
        // first.
        m_buffer |= std::uint32_t(code) << m_count;
        m_count += width;
        // Whole bytes are flushed as soon as they are complete, so at most 7 bits stay behind.
        while (m_count >= 8) {
            m_out.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is padded with zero bits.
        if (m_count > 0)
            m_out.append(char(m_buffer & 0xFF));
        return m_out;
    }

private:
    QByteArray m_out;
    std::uint32_t m_buffer = 0;
    int m_count = 0;
};

// Literal codes only; the clear code comes back before the table would grow
// past the first code width.
QByteArray lzw(const std::vector<std::uint8_t> &pixels, int codeSize)
{
    // For example codeSize 2 gives clear 4, end 5, width 3 and run 2: after a clear, two literals
    // take the decoder's next free code only from 6 to 7, still below 8, where the width would
    // grow.
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    const int run = clear - 2;
    BitWriter out;
    out.put(clear, width);
    int count = 0;
    for (const std::uint8_t pixel : pixels) {
        if (count == run) {
            out.put(clear, width);
            count = 0;
        }
        out.put(pixel, width);
        ++count;
    }
    // The end-of-information code is the one after the clear code.
    out.put(clear + 1, width);
    return out.finish();
}

} // namespace

GifWriter::GifWriter(int width, int height, const QList<QRgb> &globalPalette)
{
    // The logical screen width and height follow as little-endian words.
    m_bytes = "GIF89a";
    word(width);
    word(height);
    m_globalColours = int(globalPalette.size());
    const int bits = tableBits(globalPalette.size());
    // In the packed byte, the top bit says that a global table follows and the low three bits give
    // its size as bits - 1; for example 5 colours give 0x82 and a table of 8 entries.
    m_bytes.append(char(globalPalette.isEmpty() ? 0 : 0x80 | (bits - 1)));
    m_bytes.append(char(0)); // background
    m_bytes.append(char(0)); // aspect
    colourTable(globalPalette);
    // The first entry in blockEnds is the size after the screen descriptor and the global table.
    endBlock();
}

GifWriter &GifWriter::graphicControl(int delay, int disposal, int transparentIndex)
{
    m_bytes.append("\x21\xF9\x04", 3);
    // The disposal goes in bits 2 to 4 and bit 0 marks a transparent index; without one, the index
    // byte is written as 0.
    m_bytes.append(char((disposal << 2) | (transparentIndex >= 0 ? 1 : 0)));
    word(delay);
    m_bytes.append(char(std::max(transparentIndex, 0)));
    // Block terminator.
    m_bytes.append(char(0));
    return endBlock();
}

GifWriter &GifWriter::comment(const QByteArray &text)
{
    m_bytes.append("\x21\xFE", 2);
    subBlocks(text);
    return endBlock();
}

GifWriter &GifWriter::application(const QByteArray &identifier, const QByteArray &data)
{
    m_bytes.append("\x21\xFF", 2);
    m_bytes.append(char(identifier.size()));
    m_bytes.append(identifier);
    subBlocks(data);
    return endBlock();
}

GifWriter &GifWriter::image(const QRect &rect, const std::vector<std::uint8_t> &pixels, const QList<QRgb> &localPalette)
{
    m_bytes.append(char(0x2C));
    word(rect.left());
    word(rect.top());
    word(rect.width());
    word(rect.height());
    // An image without a local table takes its code size from the global table's size.
    const int bits = tableBits(localPalette.isEmpty() ? m_globalColours : localPalette.size());
    m_bytes.append(char(localPalette.isEmpty() ? 0 : 0x80 | (bits - 1)));
    colourTable(localPalette);
    // GIF's smallest LZW code size is 2, so one-bit tables still use 2.
    const int codeSize = std::max(2, bits);
    m_bytes.append(char(codeSize));
    subBlocks(lzw(pixels, codeSize));
    // Taken before endBlock, so an image's end equals its block's end.
    m_imageEnds.append(m_bytes.size());
    return endBlock();
}

GifWriter &GifWriter::image(const QRect &rect, std::uint8_t index, const QList<QRgb> &localPalette)
{
    // Width times height copies of the index, multiplied as size_t so that a large rect does not
    // overflow int.
    return image(rect, std::vector<std::uint8_t>(std::size_t(rect.width()) * std::size_t(rect.height()), index),
                 localPalette);
}

// The bytes go in unchecked, so tests can insert anything, and they count as one block.
GifWriter &GifWriter::raw(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    return endBlock();
}

GifWriter &GifWriter::trailer()
{
    m_bytes.append(char(0x3B));
    return endBlock();
}

void GifWriter::colourTable(const QList<QRgb> &palette)
{
    if (palette.isEmpty())
        return;
    // The table is padded with black up to the power of two that the packed byte announces; for
    // example 3 colours give 4 entries, the last one 0, 0, 0.
    const qsizetype entries = qsizetype(1) << tableBits(palette.size());
    for (qsizetype i = 0; i < entries; ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : 0;
        m_bytes.append(char(qRed(colour)));
        m_bytes.append(char(qGreen(colour)));
        m_bytes.append(char(qBlue(colour)));
    }
}

void GifWriter::subBlocks(const QByteArray &data)
{
    // Sub-blocks of at most 255 bytes, each after its length byte, then a zero-length block; empty
    // data gives only that terminator.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        m_bytes.append(char(block.size()));
        m_bytes.append(block);
    }
    m_bytes.append(char(0));
}

GifWriter &GifWriter::endBlock()
{
    m_blockEnds.append(m_bytes.size());
    return *this;
}

void GifWriter::word(int value)
{
    // A little-endian 16-bit word; values above 65535 lose their high bits.
    m_bytes.append(char(value & 0xFF));
    m_bytes.append(char((value >> 8) & 0xFF));
}

} // namespace tervolo::test
