/*
 * Tests the JPEG decoder on pictures built by the fixtures: scaled decodes, EXIF orientations,
 * colour layouts, truncated and cut files, refusal of non-JPEG or oversized input, a scan budget
 * and cancellation. Reference pictures come either from drawing or from libjpeg's own decode
 * through bareDecode. Results are checked against tolerances with test::compare, or for exact
 * agreement with differences. Truncated input is wrapped in GuardedBytes, so any read past the end
 * crashes the test.
 */
#include "libs/imaging/jpeg_decoder.h"
#include "libs/imaging/jpeg_header.h"

#include "fixtures.h"
#include "support/jpeg_scan_bomb.h"
#include "support/pictures.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tervolo::imaging {
namespace {

using test::encodeJpeg;
using test::JpegColours;
using test::JpegOptions;

// An empty box asks for the natural size, as the first case of the scale test shows.
Decoded decode(const QByteArray &bytes, QSize box = {})
{
    DecodeRequest request;
    request.box = box;
    return decodeJpeg(bytes, request);
}

// The mean of each d x d square: what a picture reduced by d should look like.
QImage averagedDown(const QImage &image, int d)
{
    // The output size rounds up, so squares cut short by the border average only the pixels they
    // hold; count is never zero because every square holds at least one pixel.
    QImage out((image.width() + d - 1) / d, (image.height() + d - 1) / d, QImage::Format_RGB32);
    for (int oy = 0; oy < out.height(); ++oy)
        for (int ox = 0; ox < out.width(); ++ox) {
            int sum[3] = {}, count = 0;
            for (int y = oy * d; y < std::min(oy * d + d, image.height()); ++y)
                for (int x = ox * d; x < std::min(ox * d + d, image.width()); ++x, ++count) {
                    const QRgb p = image.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            out.setPixel(ox, oy, qRgb(sum[0] / count, sum[1] / count, sum[2] / count));
        }
    return out;
}

TEST(JpegDecoder, ReducesToTheSmallestScaleThatCoversTheFit)
{
    const QByteArray photo = encodeJpeg(test::photoLike({640, 480}));
    // Each case expects the smallest of 1, 1/2, 1/4 and 1/8 that still covers the box's fit. For
    // 639x479, 320x240 would fall short, so the decode stays full size. 100x100 fits 640x480 as
    // 100x75, which 160x120 covers and 80x60 does not. 50x50 and 1x1 need less than 1/8, the
    // smallest scale, so both give 80x60.
    const struct {
        QSize box;
        QSize decoded;
    } cases[] = {
        {{}, {640, 480}},         {{2000, 2000}, {640, 480}}, {{639, 479}, {640, 480}},
        {{320, 240}, {320, 240}}, {{321, 240}, {320, 240}}, // the height binds the fit
        {{100, 100}, {160, 120}}, {{50, 50}, {80, 60}},       {{1, 1}, {80, 60}},
    };
    for (const auto &c : cases) {
        const Decoded d = decode(photo, c.box);
        ASSERT_EQ(d.status, DecodeStatus::Ok);
        EXPECT_EQ(d.image.size(), c.decoded) << c.box.width() << "x" << c.box.height();
        // naturalSize stays the frame's size whatever the reduction.
        EXPECT_EQ(d.naturalSize, QSize(640, 480));
        EXPECT_EQ(d.image.format(), QImage::Format_RGB32);
    }
}

TEST(JpegDecoder, ScaledDecodesAgreeWithTheFullDecodeAveragedDown)
{
    for (const bool progressive : {false, true}) {
        const QByteArray photo = encodeJpeg(test::photoLike({800, 600}), {.progressive = progressive});
        const QImage full = decode(photo).image;
        for (const int d : {2, 4, 8}) {
            // The boxes divide 800x600 exactly, so the scaled size equals averagedDown's and
            // compare never sees a size mismatch.
            const QImage scaled = decode(photo, QSize(800 / d, 600 / d)).image;
            const test::Difference diff = test::compare(scaled, averagedDown(full, d));
            EXPECT_LT(diff.mean, 2.0) << "1/" << d << (progressive ? " progressive" : "");
            EXPECT_LT(diff.largest, 60) << "1/" << d << (progressive ? " progressive" : "");
        }
    }
}

// The picture as it is meant to be seen: four coloured quarters, wider than
// high, so that any turn or mirror shows in the corners and in the size.
QImage upright()
{
    QImage image(64, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 16, Qt::red);
    painter.fillRect(32, 0, 32, 16, Qt::green);
    painter.fillRect(0, 16, 32, 16, Qt::blue);
    painter.fillRect(32, 16, 32, 16, Qt::white);
    return image;
}

// What a camera stores for orientation n: the upright picture undone by the
// turn that orientation n asks a viewer to make.
QImage storedFor(const QImage &image, int orientation)
{
    const auto turned = [&](int degrees) { return image.transformed(QTransform().rotate(degrees)); };
    // Orientations 5 to 8 store the picture on its side at 32x64, so the decoder must swap the
    // size back as well as turn the pixels.
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return turned(180);
    case 4: return image.mirrored(false, true);
    case 5: return turned(90).mirrored(true, false);
    case 6: return turned(-90);
    case 7: return turned(90).mirrored(false, true);
    case 8: return turned(90);
    default: return image;
    }
}

void expectQuarters(const QImage &image, const QString &what)
{
    const int w = image.width(), h = image.height();
    // Probes sit at the centre of each quarter, for example (16, 8), (48, 8), (16, 24) and (48,
    // 24) for 64x32, away from the edges where compression blurs colours; the summed channel error
    // must stay under 40.
    const std::pair<QPoint, QColor> probes[] = {{{w / 4, h / 4}, Qt::red},
                                                {{3 * w / 4, h / 4}, Qt::green},
                                                {{w / 4, 3 * h / 4}, Qt::blue},
                                                {{3 * w / 4, 3 * h / 4}, Qt::white}};
    for (const auto &[point, colour] : probes) {
        const QColor seen = image.pixelColor(point);
        EXPECT_LT(std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green())
                      + std::abs(seen.blue() - colour.blue()),
                  40)
            << what.toStdString() << " at " << point.x() << "," << point.y();
    }
}

TEST(JpegDecoder, ExifOrientationsShowThePictureUpright)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Even orientations get a big-endian EXIF segment and odd ones a little-endian segment, so
        // both byte orders are read across the loop.
        const QByteArray bytes = encodeJpeg(storedFor(upright(), orientation),
                                            {.orientation = orientation, .bigEndianExif = orientation % 2 == 0});
        const QString what = QStringLiteral("orientation %1").arg(orientation);
        const auto header = probeJpeg(bytes);
        ASSERT_TRUE(header) << what.toStdString();
        EXPECT_EQ(header->orientation, orientation);
        // naturalSize is upright: for orientation 6 the stored frame is 32x64, yet 64x32 is
        // expected.
        EXPECT_EQ(header->naturalSize(), QSize(64, 32)) << what.toStdString();

        const Decoded full = decode(bytes);
        EXPECT_EQ(full.naturalSize, QSize(64, 32)) << what.toStdString();
        ASSERT_EQ(full.image.size(), QSize(64, 32)) << what.toStdString();
        expectQuarters(full.image, what);
        // The box is in upright pixels too.
        const Decoded half = decode(bytes, QSize(32, 16));
        ASSERT_EQ(half.image.size(), QSize(32, 16)) << what.toStdString();
        expectQuarters(half.image, what + QStringLiteral(" at half size"));
    }
}

TEST(JpegDecoder, AnExifSegmentThatPointsNowhereLeavesThePictureAsStored)
{
    QByteArray bytes = encodeJpeg(upright(), {.orientation = 6});
    // Finds the little-endian TIFF header ('*' is 42); the four bytes after it hold IFD0's offset.
    // The assertion catches a miss, because indexOf's -1 plus 4 gives 3.
    const qsizetype ifdOffset = bytes.indexOf("II*\0", 0) + 4;
    ASSERT_GT(ifdOffset, 4);
    // Rewrites that offset to point far past the end of the segment, so the orientation entry
    // cannot be reached and the picture must come out as stored, 64x32 and unturned.
    bytes[ifdOffset] = '\xF0', bytes[ifdOffset + 1] = '\xFF', bytes[ifdOffset + 2] = '\xFF',
    bytes[ifdOffset + 3] = '\x7F';
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.status, DecodeStatus::Ok);
    EXPECT_EQ(d.image.size(), QSize(64, 32));
    expectQuarters(d.image, QStringLiteral("broken EXIF"));
}

TEST(JpegDecoder, ColourKindsShowTheirColours)
{
    // Red, a mid grey made of black ink alone, and a cyan.
    QImage inks(48, 16, QImage::Format_RGBA8888);
    QImage rgb(48, 16, QImage::Format_RGB32);
    const struct {
        QRgb cmyk;
        QColor seen;
    } patches[] = {{qRgba(0, 255, 255, 0), QColor(255, 0, 0)},
                   {qRgba(0, 0, 0, 128), QColor(127, 127, 127)},
                   {qRgba(255, 0, 0, 0), QColor(0, 255, 255)}};
    // inks is RGBA8888, so setPixel stores the QRgb's red, green, blue and alpha bytes in that
    // order, and encodeJpeg reads them as cyan, magenta, yellow and black; the first patch, with
    // full magenta and yellow and no cyan, is therefore red.
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 16 * i; x < 16 * i + 16; ++x) {
                inks.setPixel(x, y, patches[i].cmyk);
                rgb.setPixelColor(x, y, patches[i].seen);
            }
    const struct {
        const char *name;
        JpegColours colours;
        const QImage &source;
    } kinds[] = {{"YCbCr", JpegColours::YCbCr, rgb},
                 {"Adobe CMYK", JpegColours::AdobeCmyk, inks},
                 {"Adobe YCCK", JpegColours::AdobeYcck, inks},
                 {"plain CMYK", JpegColours::PlainCmyk, inks}};
    for (const auto &kind : kinds) {
        const Decoded d = decode(encodeJpeg(kind.source, {.colours = kind.colours, .quality = 98}));
        ASSERT_EQ(d.status, DecodeStatus::Ok) << kind.name;
        for (int i = 0; i < 3; ++i) {
            // Samples the centre of each patch, 8 pixels from its edges, and also requires every
            // colour kind to decode to opaque pixels.
            const QColor seen = d.image.pixelColor(16 * i + 8, 8);
            const QColor &expected = patches[i].seen;
            EXPECT_NEAR(seen.red(), expected.red(), 8) << kind.name << " patch " << i;
            EXPECT_NEAR(seen.green(), expected.green(), 8) << kind.name << " patch " << i;
            EXPECT_NEAR(seen.blue(), expected.blue(), 8) << kind.name << " patch " << i;
            EXPECT_EQ(qAlpha(d.image.pixel(16 * i + 8, 8)), 255) << kind.name;
        }
    }
}

TEST(JpegDecoder, GreyAndProgressivePicturesMatchTheirPlainTwin)
{
    const QImage photo = test::photoLike({200, 120});
    const QImage plain = decode(encodeJpeg(photo)).image;
    const QImage progressive = decode(encodeJpeg(photo, {.progressive = true})).image;
    // A progressive encode at the same quality holds the same coefficients, so the two decodes may
    // differ only by rounding.
    EXPECT_LE(test::compare(plain, progressive).largest, 1);

    const QImage grey = decode(encodeJpeg(photo, {.colours = JpegColours::Grey})).image;
    // Qt's own grey conversion serves as the expectation; converting to RGB32 copies the grey into
    // all three channels.
    const QImage expected = photo.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    const test::Difference diff = test::compare(grey, expected);
    EXPECT_LT(diff.mean, 2.0);
    // Every seventh pixel of the middle row must carry equal red, green and blue.
    for (int x = 0; x < grey.width(); x += 7) {
        const QRgb p = grey.pixel(x, 60);
        EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x;
    }
}

TEST(JpegDecoder, TruncatedFilesShowWhatWasDecodedOrFail)
{
    QImage twoHalves(256, 256, QImage::Format_RGB32);
    twoHalves.fill(QColor(200, 40, 40));
    QPainter(&twoHalves).fillRect(0, 128, 256, 128, QColor(30, 60, 220));
    for (const bool progressive : {false, true}) {
        const QByteArray whole = encodeJpeg(twoHalves, {.progressive = progressive});
        const qsizetype firstScan = whole.indexOf("\xFF\xDA");
        ASSERT_GT(firstScan, 0);
        // The two bytes after the SOS marker give the header's length, counting themselves, so
        // this offset lands on the first byte of entropy-coded data.
        const qsizetype firstData = firstScan + 2 + (uchar(whole[firstScan + 2]) << 8 | uchar(whole[firstScan + 3]));
        // Cuts every 13 bytes from byte 2 on, which lands in markers, tables and scan data alike.
        for (qsizetype cut = 2; cut < whole.size(); cut += 13) {
            // GuardedBytes puts the end of the cut against an unreadable page, so a decoder that
            // reads beyond the cut crashes here.
            const test::GuardedBytes bytes(whole.left(cut));
            const Decoded d = decodeJpeg(bytes.view());
            const std::string what = std::to_string(cut) + (progressive ? " progressive" : "");
            // Before the first scan's data there is nothing to show; a later
            // table cut short may break a progressive picture.
            if (cut < firstData || (progressive && d.status == DecodeStatus::Invalid)) {
                EXPECT_EQ(d.status, DecodeStatus::Invalid) << what;
                EXPECT_TRUE(d.image.isNull()) << what;
                continue;
            }
            ASSERT_EQ(d.status, DecodeStatus::Ok) << what;
            // Any cut past the first scan's data that decodes must be flagged incomplete and keep
            // the full 256x256 size.
            EXPECT_TRUE(d.incomplete) << what;
            EXPECT_EQ(d.image.size(), QSize(256, 256)) << what;
        }
    }
    // A baseline picture cut in its second half still shows its top.
    const QByteArray whole = encodeJpeg(twoHalves);
    // Three quarters of a baseline file still covers the top 64 rows, all red, which must match
    // the source to within 8 per channel.
    const Decoded d = decode(whole.left(whole.size() * 3 / 4));
    EXPECT_LT(test::compare(d.image.copy(0, 0, 256, 64), twoHalves.copy(0, 0, 256, 64)).largest, 8);
    // The whole file is the control: it must not be flagged incomplete.
    EXPECT_FALSE(decode(whole).incomplete);
}

// The first pixel where two images differ and how many do, in words; empty
// when they agree.
std::string differences(const QImage &seen, const QImage &expected)
{
    if (seen.size() != expected.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = reinterpret_cast<const QRgb *>(seen.constScanLine(y))[x];
            const QRgb b = reinterpret_cast<const QRgb *>(expected.constScanLine(y))[x];
            // count++ == 0 holds only for the first differing pixel, so every difference is
            // counted but only the first is described.
            if (a != b && count++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows "
                    + QString::number(a, 16).toStdString() + " for " + QString::number(b, 16).toStdString();
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first " + first;
}

// The first output row of the first row of blocks that libjpeg decodes
// otherwise from `cut` than from `held`: where it began to make up what
// the cut file lacks.
int rowsHeld(const QImage &cut, const QImage &held, int blockRows)
{
    // Compares whole RGB32 rows at 4 bytes a pixel and rounds the first differing row down to its
    // block row: with 16-row blocks, a difference at row 37 gives 32.
    for (int y = 0; y < cut.height(); ++y)
        if (std::memcmp(cut.constScanLine(y), held.constScanLine(y), std::size_t(cut.width()) * 4) != 0)
            return y / blockRows * blockRows;
    return cut.height();
}

// What a cut file's first scan does not hold shows black; what it holds,
// and all that later scans add to it, shows as libjpeg decodes it. Compared
// with libjpeg's own decode of the same bytes, pixel for pixel.
TEST(JpegDecoder, ACutFileShowsBlackWhereItsFirstScanEnds)
{
    const QSize size(160, 120);
    const struct {
        const char *name;
        JpegOptions options;
        int scan; // the scan that is cut, from 1; 0 when only the end marker is missing
        int reduction = 1;
    } cases[] = {
        {"baseline, 4:2:0", {}, 1},
        {"baseline, 4:4:4", {.halfColour = false}, 1},
        {"baseline, reduced to a half", {}, 1, 2},
        {"baseline 4:4:4, reduced to an eighth", {.halfColour = false}, 1, 8},
        {"baseline, turned a quarter by EXIF", {.orientation = 6}, 1},
        {"progressive", {.progressive = true}, 1},
        {"progressive 4:4:4, reduced to a quarter", {.progressive = true, .halfColour = false}, 1, 4},
        {"progressive, in its second scan", {.progressive = true}, 2},
        {"progressive 4:4:4, in its last scan", {.progressive = true, .halfColour = false}, 10},
        {"a scan per component, in the luminance", {.scanPerComponent = true}, 1},
        {"a scan per component, in the blue difference", {.scanPerComponent = true}, 2},
        {"arithmetic", {.arithmetic = true}, 1},
        {"baseline, whole but its end marker", {}, 0},
        {"progressive, whole but its end marker", {.progressive = true}, 0},
    };
    for (const auto &c : cases) {
        const QByteArray whole = encodeJpeg(test::photoLike(size), c.options);
        const auto scans = tervolo::test::jpegScans(whole);
        ASSERT_GE(scans.size(), std::max(c.scan, 1)) << c.name;
        // Output rows per MCU row: 16 for 4:2:0 and 8 for 4:4:4, divided by the reduction, so 16/2
        // gives 8 and 8/8 gives 1.
        const int blockRows = (c.options.halfColour ? 16 : 8) / c.reduction;
        DecodeRequest request;
        if (c.reduction > 1)
            request.box = size / c.reduction;
        // Case 0 has a single variant, the whole file minus its end marker; the other cases cut at
        // 20, 50 and 80 percent of the chosen scan's bytes.
        for (const double fraction : c.scan == 0 ? std::vector{1.0} : std::vector{0.2, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(fraction));
            // chopped(2) drops the trailing end-of-image marker; when a scan is chosen, this is
            // replaced by a prefix ending partway through that scan's data, so a scan from byte
            // 1000 to 3000 cut at 0.5 keeps the first 2000 bytes.
            QByteArray cut = whole.chopped(2);
            if (c.scan > 0) {
                const auto [start, end] = scans[c.scan - 1];
                cut = whole.left(start + qsizetype(double(end - start) * fraction));
            }
            // Blocks that the first scan holds are not smoothed into those it lacks.
            QImage expected = test::bareDecode(cut, {.reduction = c.reduction, .smoothBlocks = c.scan != 1});
            if (c.scan == 1) {
                const test::BareDecode alone{.reduction = c.reduction, .blendColour = false, .smoothBlocks = false};
                // Both decodes run with blending and smoothing off, so each block row depends only
                // on its own data. The first block row where the cut decode departs from the
                // decode of the whole first scan is where libjpeg began filling in, and from there
                // down the decoder must show black.
                const int black = rowsHeld(test::bareDecode(cut, alone),
                                           test::bareDecode(whole.left(scans[0].second), alone), blockRows);
                // The cut must leave some rows decoded and some missing, or the black boundary
                // goes untested.
                ASSERT_GT(black, 0);
                ASSERT_LT(black, expected.height());
                for (int y = black; y < expected.height(); ++y)
                    std::fill_n(reinterpret_cast<QRgb *>(expected.scanLine(y)), expected.width(), qRgb(0, 0, 0));
            } else if (c.scan > 1) {
                // For a later scan, the cut must lose something compared with the whole file's
                // decode, or the case tests nothing.
                EXPECT_NE(differences(expected, test::bareDecode(whole, {.reduction = c.reduction})), "")
                    << "nothing is missing";
            }
            // Orientation 6 asks for a quarter turn clockwise, which a 90-degree QTransform
            // rotation gives with Qt's downward y axis.
            if (c.options.orientation == 6)
                expected = expected.transformed(QTransform().rotate(90));

            const Decoded d = decodeJpeg(cut, request);
            ASSERT_EQ(d.status, DecodeStatus::Ok);
            EXPECT_TRUE(d.incomplete);
            EXPECT_EQ(differences(d.image, expected), "");
            // A progressive picture cut in a later scan is whole, if coarse.
            if (c.options.progressive && c.scan > 1) {
                const QImage all = decode(whole, request.box).image;
                // Averaging 16x16 squares hides the detail that later scans add, leaving the
                // coarse picture, which must already be complete.
                EXPECT_LT(test::compare(averagedDown(d.image, 16), averagedDown(all, 16)).mean, 4.0);
            }
        }
    }
}

TEST(JpegDecoder, RefusesWhatIsNoJpegOrTooLarge)
{
    EXPECT_EQ(decode("GIF89a").status, DecodeStatus::NotHandled);
    // A start-of-image and an APP0 marker with nothing after them is taken as JPEG, so it is
    // Invalid rather than NotHandled.
    EXPECT_EQ(decode(QByteArray("\xFF\xD8\xFF\xE0", 4)).status, DecodeStatus::Invalid);
    DecodeRequest small;
    // The photo has 307200 pixels, one more than allowed.
    small.maxPixels = 640 * 480 - 1;
    EXPECT_EQ(decodeJpeg(encodeJpeg(test::photoLike({640, 480})), small).status, DecodeStatus::TooLarge);
}

TEST(JpegDecoder, ScansWithoutDataOverALargeFrameEndWithinABudget)
{
    const QByteArray bomb = tervolo::test::progressiveScanBomb({4096, 4096}, 5000);
    // The whole bomb stays under 60 KiB while its frame is 4096x4096 pixels.
    ASSERT_LT(bomb.size(), 60 * 1024);
    // Each scan walks every block of the frame: the decoder must give up
    // long before the 5000th, which would keep it busy for many seconds.
    const qint64 before = jpegScansRead();
    EXPECT_EQ(decodeJpeg(bomb).status, DecodeStatus::Invalid);
    EXPECT_GT(jpegScansRead() - before, 0);
    EXPECT_LE(jpegScansRead() - before, 2 * MaxScansPerBlock);
    // The same frame with a plausible number of scans is still a picture,
    // and every scan of it is read.
    const qint64 plausible = jpegScansRead();
    EXPECT_EQ(decodeJpeg(tervolo::test::progressiveScanBomb({4096, 4096}, 10)).status, DecodeStatus::Ok);
    EXPECT_EQ(jpegScansRead() - plausible, 10);
}

TEST(JpegDecoder, ARaisedCancelFlagStopsTheDecode)
{
    // The flag is raised before decoding starts, so both the baseline and the progressive paths
    // must check it and return Cancelled.
    const std::atomic_bool cancel = true;
    DecodeRequest request;
    request.cancel = &cancel;
    for (const bool progressive : {false, true})
        EXPECT_EQ(decodeJpeg(encodeJpeg(test::photoLike({64, 64}), {.progressive = progressive}), request).status,
                  DecodeStatus::Cancelled);
}

} // namespace
} // namespace tervolo::imaging
