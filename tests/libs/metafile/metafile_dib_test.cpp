// The bitmap decoder: bit depths, colour tables, bit fields, run-length
// encoding and row order, on DIBs small enough to write out by hand.
#include "libs/metafile/metafile_dib.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace tervolo::metafile {
namespace {

// Builds a 40-byte bitmap info header: its own size, width, height, 1 plane, bit count,
// compression and colours used (at offset 32), with every other field zero. A negative height
// marks the rows as top-down.
QByteArray header(int width, int height, int bits, quint32 compression, quint32 colours = 0)
{
    QByteArray h(40, '\0');
    qToLittleEndian<quint32>(40, h.data());
    qToLittleEndian<qint32>(width, h.data() + 4);
    qToLittleEndian<qint32>(height, h.data() + 8);
    qToLittleEndian<quint16>(1, h.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), h.data() + 14);
    qToLittleEndian<quint32>(compression, h.data() + 16);
    qToLittleEndian<quint32>(colours, h.data() + 32);
    return h;
}

// Each value is truncated to a char, so values 0 to 255 come out as single bytes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Hands the bytes to decodePackedDib through a Reader over the array's data pointer and size.
DibResult decode(const QByteArray &packed)
{
    return decodePackedDib(Reader(reinterpret_cast<const uchar *>(packed.constData()), packed.size()));
}

struct Case {
    const char *name;
    QByteArray packed;
    QList<QRgb> topRowThenBottomRow; // pixels from the top-left, row by row
};

TEST(MetafileDib, DecodesEachDepth)
{
    // Table entries are blue, green, red and a reserved byte, so index 0 is red and index 1 is
    // blue.
    const QByteArray redBlue = bytes({0, 0, 255, 0, 255, 0, 0, 0}); // table: red, blue
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    // Rows are padded to 4 bytes. In "1 bit", 0x40 reads as indices 0 and 1, giving red then blue
    // on the bottom row. The 5-5-5 word 0x7C00 sets all five red bits. The 5-6-5 masks F800, 07E0
    // and 001F make 0x07E0 green. The 32-bit pixel's bytes run blue, green, red, then a fourth
    // byte. In RLE4, the run of 3 over 0x10 alternates indices 1, 0, 1, and 0, 1 then ends the
    // bitmap.
    const Case cases[] = {
        // 1 bit, bottom-up: the first row in the file is the bottom one.
        {"1 bit", header(2, 2, 1, 0, 2) + redBlue + bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0}), {blue, red, red, blue}},
        {"4 bits", header(2, 1, 4, 0, 2) + redBlue + bytes({0x10, 0, 0, 0}), {blue, red}},
        {"8 bits top-down", header(2, -2, 8, 0, 2) + redBlue + bytes({1, 0, 0, 0, 0, 1, 0, 0}), {blue, red, red, blue}},
        {"24 bits", header(2, 1, 24, 0) + bytes({0, 0, 255, 255, 0, 0, 0, 0}), {red, blue}},
        {"16 bits 5-5-5", header(2, 1, 16, 0) + bytes({0x00, 0x7C, 0x1F, 0x00}), {red, blue}},
        {"16 bits 5-6-5 fields",
         header(2, 1, 16, 3) + bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0})
             + bytes({0xE0, 0x07, 0x1F, 0x00}),
         {green, blue}},
        {"32 bits", header(1, 1, 32, 0) + bytes({255, 0, 0, 7}), {blue}},
        // RLE8: a run of two blues, end of line, one red, end of bitmap.
        {"RLE8", header(2, 2, 8, 1, 2) + redBlue + bytes({2, 1, 0, 0, 1, 0, 0, 1}), {red, red, blue, blue}},
        {"RLE4", header(3, 1, 4, 2, 2) + redBlue + bytes({3, 0x10, 0, 1}), {blue, red, blue}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DibResult result = decode(c.packed);
        ASSERT_EQ(result.status, DibStatus::Ok);
        const QImage &image = result.image;
        ASSERT_EQ(image.width() * image.height(), c.topRowThenBottomRow.size());
        for (int i = 0; i < c.topRowThenBottomRow.size(); ++i) {
            // Forcing the alpha byte to 0xFF on both sides compares colour only, so the 32-bit
            // case's fourth byte of 7 does not matter.
            EXPECT_EQ(image.pixel(i % image.width(), i / image.width()) | 0xFF000000,
                      c.topRowThenBottomRow[i] | 0xFF000000)
                << "pixel " << i;
        }
    }
}

TEST(MetafileDib, RefusesWhatDoesNotAddUp)
{
    // Each of these adds up wrongly. 4 rows of 12 bytes need 48 bytes where 16 are given. 256
    // table entries need 1024 bytes where 4 are given. 20000 x 20000 is 400 million pixels. The
    // literal run 0, 5 asks for five index bytes where only one follows.
    const Case broken[] = {
        {"rows missing", header(4, 4, 24, 0) + QByteArray(16, '\0'), {}},
        {"colour table missing", header(1, 1, 8, 0, 256) + QByteArray(4, '\0'), {}},
        {"over 100 megapixels", header(20000, 20000, 1, 1) + QByteArray(8, '\0'), {}},
        {"zero width", header(0, 1, 24, 0) + QByteArray(4, '\0'), {}},
        {"depth 7", header(1, 1, 7, 0) + QByteArray(4, '\0'), {}},
        {"RLE8 on 4 bits", header(1, 1, 4, 1, 2) + QByteArray(16, '\0'), {}},
        {"RLE8 literal run cut off", header(8, 1, 8, 1, 2) + QByteArray(8, '\0') + bytes({0, 5, 1}), {}},
    };
    for (const Case &c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.packed).status, DibStatus::Broken);
    }
    // Compressions we do not draw are not damage.
    EXPECT_EQ(decode(header(1, 1, 24, 4) + QByteArray(4, '\0')).status, DibStatus::Unsupported);
}

} // namespace
} // namespace tervolo::metafile
