/*
 * Tests decodeBmp, the fast reader for plain 24- and 32-bit bitmaps, by comparing what it reads
 * with what QImageReader reads from the same bytes. bmpBytes builds each header variant from an
 * image, filling the bytes no pixel uses with values that must not appear in the result. Further
 * tests cover reducing a picture into a box, which kinds come back NotHandled, headers that do not
 * fit their file, bmpRowsHeld on cut files, and bmpUpsideDown.
 */
#include "libs/imaging/bmp_reader.h"

#include "fixtures.h"
#include "support/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include <optional>

namespace tervolo::imaging {
namespace {

// By default a plain 24-bit bottom-up bitmap with a 40-byte info header; each case changes only
// what it needs.
struct BmpKind {
    int bits = 24;
    bool topDown = false;
    int infoSize = 40;
    quint32 compression = 0; // 3: bit fields
    // Any value other than this default gives the swapped mask set below, with red and blue
    // exchanged.
    quint32 redMask = 0x00FF0000;
    quint32 alphaMask = 0;
    int gap = 0; // bytes between the headers and the pixels
};

// A bitmap file of `image`'s pixels in every header variant. What no pixel
// takes (a 32-bit pixel's fourth byte, the rows' padding) holds bytes that
// must not show.
QByteArray bmpBytes(const QImage &image, const BmpKind &kind)
{
    tervolo::test::BitmapSpec spec{.size = image.size(),
                                   .bits = kind.bits,
                                   .compression = kind.compression,
                                   .topDown = kind.topDown,
                                   .infoSize = kind.infoSize,
                                   .gap = kind.gap};
    // Masks are written only for headers longer than 40 bytes or for bit-field compression. Green
    // is fixed, and blue takes whichever mask red did not.
    if (kind.infoSize > 40 || kind.compression == 3) {
        const bool swapped = kind.redMask != 0x00FF0000;
        spec.masks = {kind.redMask, 0x0000FF00, swapped ? 0x00FF0000u : 0x000000FFu, kind.alphaMask};
    }
    const int w = image.width(), h = image.height();
    // As a worked number, 5 pixels at 24 bits take 15 bytes, which the row pads to 16.
    const int stride = tervolo::test::bitmapStride(spec);
    QByteArray rows(qsizetype(stride) * h, '\0');
    // Pixels are filled in only for 24 and 32 bits. Lower depths keep zero rows, since their cases
    // only look at refusals and row counts.
    for (int y = 0; y < h && kind.bits >= 24; ++y) {
        // A bottom-up file stores image row y as file row h - 1 - y.
        uchar *row = reinterpret_cast<uchar *>(rows.data()) + (kind.topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            uchar *px = row + x * kind.bits / 8;
            // Each pixel is stored as blue, then green, then red.
            px[0] = uchar(qBlue(c)), px[1] = uchar(qGreen(c)), px[2] = uchar(qRed(c));
            if (kind.bits == 32)
                px[3] = uchar(x * 37 + y); // no alpha: must not show
        }
        for (int pad = w * kind.bits / 8; pad < stride; ++pad)
            row[pad] = 0xEE; // padding must not show either
    }
    return tervolo::test::bitmapBytes(spec, rows);
}

// Qt's reading is converted to RGB32, so it compares pixel for pixel with decodeBmp's image.
QImage readByQt(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "bmp").read().convertToFormat(QImage::Format_RGB32);
}

TEST(BmpReader, ConvertsRowsAsTheGeneralReaderDoes)
{
    const struct {
        const char *name;
        BmpKind kind;
    } kinds[] = {
        {"24 bottom-up", {}},
        {"24 top-down", {.topDown = true}},
        {"32 bottom-up", {.bits = 32}},
        {"32 top-down", {.bits = 32, .topDown = true}},
        {"32 bit fields", {.bits = 32, .compression = 3}},
        {"32 bit fields, V5 header", {.bits = 32, .infoSize = 124, .compression = 3}},
        {"24 V4 header, colour table gap", {.infoSize = 108, .gap = 16}},
        {"24 V5 header with an alpha mask", {.infoSize = 124, .alphaMask = 0xFF000000}},
    };
    // Widths 1 to 5 give every amount of row padding for 24 bits.
    for (const int width : {1, 2, 3, 4, 5, 37}) {
        const QImage source = test::photoLike({width, 7});
        for (const auto &[name, kind] : kinds) {
            const QByteArray bytes = bmpBytes(source, kind);
            const test::GuardedBytes guarded(bytes);
            // decodeBmp reads through the view of the guarded bytes rather than the array itself.
            const Decoded d = decodeBmp(guarded.view());
            ASSERT_EQ(d.status, DecodeStatus::Ok) << name << ", width " << width;
            EXPECT_EQ(d.naturalSize, QSize(width, 7));
            // Equality with Qt's reading shows that the fourth bytes and the row padding never
            // reached the image.
            EXPECT_EQ(d.image, readByQt(bytes)) << name << ", width " << width;
        }
    }
}

// With a box of 2 x 2, the 5 x 3 picture is halved, rounding up to 3 x 2. Squares cut by an edge
// average only the pixels they cover.
TEST(BmpReader, ReducesByAveragingSquares)
{
    // 5 x 3 reduced by 2: whole squares, squares cut by the right or bottom
    // edge, and the lone corner pixel.
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgb(10 * x + 60 * y, 200 - 40 * x, 7));
    for (const bool topDown : {false, true}) {
        DecodeRequest request;
        request.box = QSize(2, 2);
        // Both row orders must place the reduced rows the same way.
        const Decoded d = decodeBmp(bmpBytes(source, {.topDown = topDown}), request);
        ASSERT_EQ(d.status, DecodeStatus::Ok);
        EXPECT_EQ(d.naturalSize, QSize(5, 3));
        ASSERT_EQ(d.image.size(), QSize(3, 2));
        EXPECT_EQ(d.image.pixel(0, 0), qRgb(35, 180, 7));  // (0+10+60+70)/4, (200+160+200+160)/4
        EXPECT_EQ(d.image.pixel(2, 0), qRgb(70, 40, 7));   // column 4, rows 0-1
        EXPECT_EQ(d.image.pixel(1, 1), qRgb(145, 100, 7)); // columns 2-3, row 2
        EXPECT_EQ(d.image.pixel(2, 1), source.pixel(4, 2));
    }
}

TEST(BmpReader, AReducedPhotoLooksLikeTheWholeOneScaledDown)
{
    const QImage photo = test::photoLike({400, 300});
    for (const int bits : {24, 32}) {
        const QByteArray bytes = bmpBytes(photo, {.bits = bits});
        DecodeRequest request;
        request.box = QSize(120, 120); // fit 120 x 90: a third
        const Decoded d = decodeBmp(bytes, request);
        // The reduction is a whole factor, rounding up: 400 / 3 gives 134 and 300 / 3 gives 100.
        // The result can therefore be larger than the box.
        ASSERT_EQ(d.image.size(), QSize(134, 100));
        const QImage expected = photo.scaled(d.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The mean difference from Qt's smooth scaling must stay below 4.
        EXPECT_LT(test::compare(d.image, expected).mean, 4.0) << bits;
    }
}

// A 32-bit bitmap with an alpha mask is left to the general reader, while a 24-bit V5 header with
// one is read above. Bytes that are no bitmap at all are left too.
TEST(BmpReader, OtherKindsAreLeftToTheGeneralReader)
{
    const QImage photo = test::photoLike({8, 4});
    const struct {
        const char *name;
        BmpKind kind;
    } kinds[] = {
        {"16 bits", {.bits = 16}},
        {"8 bits", {.bits = 8}},
        {"run-length", {.bits = 24, .compression = 1}},
        {"32 with an alpha mask", {.bits = 32, .infoSize = 124, .alphaMask = 0xFF000000}},
        {"32 with swapped bit fields", {.bits = 32, .compression = 3, .redMask = 0x000000FF}},
        {"52-byte header", {.infoSize = 52}},
    };
    for (const auto &[name, kind] : kinds)
        EXPECT_EQ(decodeBmp(bmpBytes(photo, kind)).status, DecodeStatus::NotHandled) << name;
    EXPECT_EQ(decodeBmp("GIF89a").status, DecodeStatus::NotHandled);
}

// Judging by the case names, offset 10 holds where the pixels start, 18 the width and 22 the
// height. Files that contradict their header are Invalid, sizes past a limit are TooLarge, and
// what the fast reader skips is NotHandled.
TEST(BmpReader, HeadersThatLieAboutTheFileAreRefused)
{
    const QByteArray good = bmpBytes(test::photoLike({10, 10}), {});
    const auto patched = [&](int at, qint32 value) {
        QByteArray b = good;
        qToLittleEndian<qint32>(value, b.data() + at);
        return b;
    };
    const struct {
        const char *name;
        QByteArray bytes;
        DecodeStatus status;
    } cases[] = {
        {"pixels cut short", good.left(good.size() - 3), DecodeStatus::Invalid},
        {"taller than the file", patched(22, 11), DecodeStatus::Invalid},
        {"wider than the file", patched(18, 12), DecodeStatus::Invalid},
        {"pixels start past the end", patched(10, good.size()), DecodeStatus::Invalid},
        {"pixels start at 2^31", patched(10, 0x7FFFFFF0), DecodeStatus::Invalid},
        {"pixels start inside the header", patched(10, 20), DecodeStatus::NotHandled},
        {"sixteen million rows", patched(22, 1 << 24), DecodeStatus::TooLarge},
        {"widest possible", patched(18, 0x7FFFFFFF), DecodeStatus::TooLarge},
        {"height -2^31", patched(22, qint32(0x80000000)), DecodeStatus::TooLarge},
        {"no width", patched(18, 0), DecodeStatus::NotHandled},
        {"header past the end", good.left(60), DecodeStatus::Invalid},
    };
    for (const auto &c : cases) {
        const test::GuardedBytes guarded(c.bytes);
        EXPECT_EQ(decodeBmp(guarded.view()).status, c.status) << c.name;
    }
}

// Which rows a bitmap cut short still holds, for the general reader's
// pictures: every depth, both orders, the oldest header too.
TEST(BmpReader, TellsTheRowsThatACutFileHolds)
{
    const QByteArray plain = bmpBytes(test::photoLike({5, 6}), {}); // 16 bytes a row from 54
    const QByteArray topDown = bmpBytes(test::photoLike({5, 6}), {.topDown = true});
    const QByteArray fields = bmpBytes(test::photoLike({5, 6}), {.bits = 32, .compression = 3}); // from 66
    // 2 x 3 pixels of 8 bits (4 bytes a row) behind a header of 12 bytes
    // and two colours of 3 bytes.
    const QByteArray core = QByteArray::fromHex("424d 00000000 00000000 20000000" // file header, rows from 32
                                                "0c000000 0200 0300 0100 0800"    // the oldest info header
                                                "000000 ffffff")                  // two colours
        + QByteArray(12, '\1');
    // Only the depth and the compression fields change; the 24-bit rows stay. At 1 bit, 5 pixels
    // take 4 bytes a row, so 16 bytes hold four rows.
    const auto withBits = [&](int bits, quint32 compression) {
        QByteArray b = plain;
        qToLittleEndian<quint16>(quint16(bits), b.data() + 28);
        qToLittleEndian<quint32>(compression, b.data() + 30);
        return b;
    };
    const struct {
        const char *name;
        QByteArray bytes;
        // BmpRows gives the picture's height, the first held row counted from the top, and how
        // many rows are held. In "cut in its third row", two whole 16-byte rows remain, and
        // bottom-up those are image rows 5 and 4, so first is 4. Top-down they are rows 0 and 1.
        // With bit fields, 20-byte rows and 100 bytes give five rows from row 1.
        std::optional<BmpRows> held;
    } cases[] = {
        {"whole", plain, BmpRows{6, 0, 6}},
        {"with bytes to spare", plain + "tail", BmpRows{6, 0, 6}},
        {"cut in its third row", plain.left(54 + 16 * 2 + 5), BmpRows{6, 4, 2}},
        {"cut before its rows", plain.left(54), BmpRows{6, 6, 0}},
        {"top-down, cut in its third row", topDown.left(54 + 16 * 2 + 5), BmpRows{6, 0, 2}},
        {"1 bit, four rows of the 4 bytes it takes", withBits(1, 0).left(54 + 16), BmpRows{6, 2, 4}},
        {"bit fields", fields.left(66 + 20 * 5), BmpRows{6, 1, 5}},
        {"oldest header, cut in its last row", core.chopped(1), BmpRows{3, 1, 2}},
        {"runs", withBits(8, 1), std::nullopt},
        {"a PNG inside", withBits(0, 5), std::nullopt},
        {"cut in its header", plain.left(40), std::nullopt},
        {"rows start inside the header",
         [&] {
             QByteArray b = plain;
             // Sets the pixel offset's low byte to 20, which lies inside the 54 bytes of headers.
             b[10] = 20;
             return b;
         }(),
         std::nullopt},
        {"no bitmap", "GIF89a", std::nullopt},
    };
    for (const auto &c : cases) {
        const test::GuardedBytes guarded(c.bytes);
        const std::optional<BmpRows> held = bmpRowsHeld(guarded.view());
        // ASSERT, so that c.held is only read when both sides hold a value.
        ASSERT_EQ(held.has_value(), c.held.has_value()) << c.name;
        if (held) {
            EXPECT_EQ(held->height, c.held->height) << c.name;
            EXPECT_EQ(held->first, c.held->first) << c.name;
            EXPECT_EQ(held->count, c.held->count) << c.name;
        }
    }
}

// A top-down bitmap read upside down is the same picture mirrored.
TEST(BmpReader, ATopDownBitmapTurnsUpsideDown)
{
    const QImage photo = test::photoLike({5, 6});
    // Bytes reordered so that a general reader sees the top-down picture mirrored vertically. A
    // bottom-up file and a file cut in its header give nothing.
    const std::optional<QByteArray> flipped = bmpUpsideDown(bmpBytes(photo, {.topDown = true}));
    ASSERT_TRUE(flipped);
    EXPECT_EQ(readByQt(*flipped), photo.mirrored(false, true).convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(bmpUpsideDown(bmpBytes(photo, {})));
    EXPECT_FALSE(bmpUpsideDown(bmpBytes(photo, {}).left(40)));
}

} // namespace
} // namespace tervolo::imaging
