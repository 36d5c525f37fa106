#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/jpeg_decoder.h"
#include "libs/imaging/large_image.h"

#include "fixtures.h"
#include "support/patterned_memory.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tervolo::imaging {
namespace {

// Halfway through its scans: some blocks decoded, the rest missing.
QByteArray cutInItsScans(const QByteArray &jpeg)
{
    const qsizetype scans = jpeg.indexOf("\xFF\xDA");
    return jpeg.left(scans + (jpeg.size() - scans) / 2);
}

// Pixels whose alpha byte is not the opaque one that every decoder writes:
// memory the decoder never wrote.
int unwritten(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(row[x]) != 255;
    }
    return count;
}

// Our own decoders write every pixel they hand out, JPEGs cut short among
// them, whatever the memory held before: the ordinary allocator's for a
// small picture, huge pages for a large one, or memory prepared for the
// picture's size.
TEST(EveryPixel, OurDecodersWriteEveryPixelWhateverTheMemoryHeld)
{
    using test::JpegColours;
    const struct {
        const char *name;
        std::function<QByteArray(QSize)> bytes;
        int reduction = 1; // of the box against the picture
        std::function<Decoded(QByteArrayView, const DecodeRequest &)> decode =
            [](QByteArrayView bytes, const DecodeRequest &request) { return decodeJpeg(bytes, request); };
    } kinds[] = {
        {"JPEG cut", [](QSize size) { return cutInItsScans(test::encodeJpeg(test::photoLike(size))); }},
        {"progressive JPEG cut",
         [](QSize size) { return cutInItsScans(test::encodeJpeg(test::photoLike(size), {.progressive = true})); }},
        {"JPEG turned a quarter, cut",
         [](QSize size) { return cutInItsScans(test::encodeJpeg(test::photoLike(size), {.orientation = 6})); }},
        {"Adobe CMYK JPEG cut",
         [](QSize size) {
             return cutInItsScans(test::encodeJpeg(test::photoLike(size), {.colours = JpegColours::AdobeCmyk}));
         }},
        {"JPEG cut, reduced", [](QSize size) { return cutInItsScans(test::encodeJpeg(test::photoLike(size))); }, 3},
        {"24-bit bitmap",
         [](QSize size) {
             const tervolo::test::BitmapSpec spec{.size = size, .bits = 24};
             return tervolo::test::bitmapBytes(spec, tervolo::test::bitmapRows(spec, 0x123456));
         },
         1, [](QByteArrayView bytes, const DecodeRequest &request) { return decodeBmp(bytes, request); }},
        {"32-bit bitmap, reduced",
         [](QSize size) {
             const tervolo::test::BitmapSpec spec{.size = size - QSize(1, 1), .bits = 32};
             return tervolo::test::bitmapBytes(spec, tervolo::test::bitmapRows(spec, 0x123456));
         },
         3, [](QByteArrayView bytes, const DecodeRequest &request) { return decodeBmp(bytes, request); }},
    };
    for (const QSize size : {QSize(160, 120), QSize(1000, 700)}) {
        for (const auto &kind : kinds) {
            const QByteArray bytes = kind.bytes(size);
            DecodeRequest request;
            if (kind.reduction > 1)
                request.box = size / kind.reduction;
            const QSize decodedSize = kind.decode(bytes, request).image.size();
            for (const bool prepared : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size.width()) + " wide"
                             + (prepared ? ", into prepared memory" : ""));
                const tervolo::test::PatternedMemory pattern;
                if (prepared)
                    prepareImage(decodedSize, QImage::Format_RGB32);
                const Decoded decoded = kind.decode(bytes, request);
                dropPreparedImage();
                ASSERT_EQ(decoded.status, DecodeStatus::Ok);
                EXPECT_EQ(decoded.image.size(), decodedSize);
                EXPECT_EQ(unwritten(decoded.image), 0);
            }
        }
    }
}

} // namespace
} // namespace tervolo::imaging
