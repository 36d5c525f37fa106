// Whole-file behaviour: sniffing, the natural size, and refusing damaged files.
#include "metafile_checks.h"
#include "support/metafile/metafile_fixtures.h"
#include "support/metafile/metafile_samples.h"

#include "libs/metafile/metafile.h"
#include "support/test_environment.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tervolo::test {
namespace {

// When parse fails, the test fails with the parser's error text and an empty size comes back, so
// the caller's comparison fails instead of dereferencing null.
QSize naturalSize(const QByteArray &bytes)
{
    QString error;
    const auto metafile = Metafile::parse(bytes, &error);
    EXPECT_TRUE(metafile) << error.toStdString();
    return metafile ? metafile->naturalSize() : QSize();
}

TEST(MetafileFile, SniffsTheThreeHeaders)
{
    // Only the first 64 bytes are passed, so sniffing must work from the head of a file alone.
    EXPECT_TRUE(Metafile::looksLikeMetafile(wmfShapes().left(64))); // placeable
    EXPECT_TRUE(Metafile::looksLikeMetafile(WmfBuilder().finish().left(64)));
    EXPECT_TRUE(Metafile::looksLikeMetafile(emfShapes().left(64)));
    EXPECT_FALSE(Metafile::looksLikeMetafile(QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24)));
    EXPECT_FALSE(Metafile::looksLikeMetafile(QByteArray("BM")));
    EXPECT_FALSE(Metafile::looksLikeMetafile({}));
    // The EMF signature sits at byte 40: a shorter head is no EMF.
    EXPECT_FALSE(Metafile::looksLikeMetafile(emfShapes().left(40)));
    EXPECT_EQ(Metafile::parse(emfShapes())->kind(), Metafile::Kind::Emf);
    EXPECT_EQ(Metafile::parse(wmfShapes())->kind(), Metafile::Kind::Wmf);
}

TEST(MetafileFile, NaturalSizeFromThePlaceableHeader)
{
    struct Case {
        double widthInches, heightInches;
        unsigned unitsPerInch;
        QSize pixels;
    };
    // The natural size is inches times 96 pixels. 2 x 1 inches gives 192 x 96, and 0.25 x 3 gives
    // 24 x 288, whatever the units per inch.
    const Case cases[] = {
        {2, 1, 1440, {192, 96}},     // 2880 x 1440 twips
        {1.5, 0.5, 2540, {144, 48}}, // 3810 x 1270
        {0.25, 3, 1440, {24, 288}},
    };
    for (const Case &c : cases) {
        WmfBuilder wmf(c.widthInches, c.heightInches, c.unitsPerInch);
        EXPECT_EQ(naturalSize(wmf.finish()), c.pixels) << c.unitsPerInch;
    }
}

TEST(MetafileFile, NaturalSizeFromTheEmfFrame)
{
    // The frame is read in hundredths of a millimetre. 5080 is 2 inches, or 192 pixels. 254 is a
    // tenth of an inch, or 9.6 pixels, which rounds to 10.
    const std::pair<QRect, QSize> cases[] = {
        {QRect(0, 0, 5080, 2540), {192, 96}},   // 2 x 1 inches
        {QRect(0, 0, 1000, 500), {38, 19}},     // 10 x 5 mm: 37.8 x 18.9 pixels
        {QRect(500, 700, 2540, 254), {96, 10}}, // the origin does not count
        {QRect(0, 0, 1, 1), {1, 1}},            // never smaller than a pixel
    };
    for (const auto &[frame, pixels] : cases) {
        EmfBuilder emf(frame);
        EXPECT_EQ(naturalSize(emf.finish()), pixels);
    }
}

TEST(MetafileFile, WmfWithoutPlaceableHeaderTakesItsWindowAtTwips)
{
    // With no placeable header, the 2880 x 1440 window is taken as twips, which is 2 x 1 inches,
    // or 192 x 96 pixels. The rectangle spans 1440 of those twips from the window origin, so it
    // covers the left 96 pixels.
    WmfBuilder wmf;
    wmf.add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    wmf.add(U_WMRSETWINDOWORG_set(point16_set(100, 100)));
    wmf.add(U_WMRSETWINDOWEXT_set(point16_set(2880, 1440)));
    wmf.select(wmf.pen(U_PS_NULL, 0, rgb(0, 0, 0)));
    wmf.select(wmf.brush(rgb(255, 0, 0)));
    wmf.add(U_WMRRECTANGLE_set(rect16(100, 100, 1540, 1540))); // the left half
    const QByteArray bytes = wmf.finish();
    ASSERT_EQ(naturalSize(bytes), QSize(192, 96));
    const QImage image = render(bytes);
    EXPECT_TRUE(near(image.pixel(48, 48), Qt::red));
    EXPECT_TRUE(near(image.pixel(144, 48), Qt::white));
}

TEST(MetafileFile, WmfWithoutAnySizeTakesWhatItDraws)
{
    // With no window either, the size comes from the drawn bounds: 10 to 110 by 20 to 70, which is
    // 100 x 50. Those bounds fill the picture, so pixels near both corners are blue.
    WmfBuilder wmf;
    wmf.select(wmf.pen(U_PS_NULL, 0, rgb(0, 0, 0)));
    wmf.select(wmf.brush(rgb(0, 0, 255)));
    wmf.add(U_WMRRECTANGLE_set(rect16(10, 20, 110, 70)));
    const QByteArray bytes = wmf.finish();
    ASSERT_EQ(naturalSize(bytes), QSize(100, 50));
    const QImage image = render(bytes);
    EXPECT_TRUE(near(image.pixel(2, 2), Qt::blue));
    EXPECT_TRUE(near(image.pixel(97, 47), Qt::blue));
}

TEST(MetafileFile, UnknownRecordsAreSkipped)
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    // A real record has its type changed to one that does not exist. The parser must then step
    // over it by its size and still draw the red rectangle that follows.
    char *unknown = U_EMRSETICMMODE_set(1);
    reinterpret_cast<U_EMR *>(unknown)->iType = 250; // no such record
    emf.add(unknown);
    emf.select(emf.brush(rgb(255, 0, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(10, 10, 60, 60)));
    const QImage image = render(emf.finish());
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixel(35, 35), Qt::red));
}

// Each file is a good sample with one thing broken.
TEST(MetafileFile, DamagedFilesAreRefused)
{
    // Each file is read from the test data's broken folder. Parse must return null and must also
    // fill in an error message.
    const char *files[] = {
        "metafile-truncated-header.wmf",
        "metafile-truncated-header.emf",
        "metafile-record-size-zero.wmf",
        "metafile-record-size-zero.emf",
        "metafile-record-past-end.wmf",
        "metafile-record-past-end.emf",
        "metafile-cut-in-record.wmf",
        "metafile-cut-in-record.emf",
        "metafile-huge-object-index.wmf",
        "metafile-huge-object-index.emf",
        "metafile-object-table-too-large.wmf",
        "metafile-object-table-too-large.emf",
        "metafile-point-count-past-record.wmf",
        "metafile-point-count-past-record.emf",
        "metafile-huge-bitmap.wmf",
        "metafile-huge-bitmap.emf",
        "metafile-bitmap-rows-missing.wmf",
        "metafile-bitmap-offset-past-record.emf",
        "metafile-placeable-zero-inch.wmf",
        "metafile-header-past-end.emf",
    };
    for (const char *name : files) {
        const QByteArray bytes = readFile(dataPath(QStringLiteral("broken/") + QLatin1String(name)));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        QString error;
        EXPECT_EQ(Metafile::parse(bytes, &error), nullptr) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(MetafileFile, TooManyRecordsOrSavesAreRefused)
{
    // A million and one records: refused before anything is played.
    QByteArray many = WmfBuilder().finish();
    const QByteArray eof = many.right(6);
    many.chop(6);
    const QByteArray setBkMode("\x04\x00\x00\x00\x02\x01\x01\x00", 8);
    // Reserving about 8 MB up front avoids growing the array a million times.
    many.reserve(many.size() + 1'000'001 * 8 + 6);
    for (int i = 0; i < 1'000'001; ++i)
        many += setBkMode;
    many += eof;
    QString error;
    EXPECT_EQ(Metafile::parse(many, &error), nullptr);

    // 5000 saves, with no restores, must also make parse refuse the file.
    EmfBuilder deep;
    for (int i = 0; i < 5000; ++i)
        deep.add(U_EMRSAVEDC_set());
    EXPECT_EQ(Metafile::parse(deep.finish(), &error), nullptr);
}

// Inputs the fuzzer found: whatever parse says, playing them must be safe.
TEST(MetafileFile, FuzzerFindingsPlaySafely)
{
    const QDir broken(dataPath(QStringLiteral("broken")));
    const QStringList names = broken.entryList({QStringLiteral("metafile-fuzz-*")}, QDir::Files);
    // The folder must hold at least one fuzz file, so the test cannot pass by finding nothing.
    // Files that parse refuses are skipped, and each file that parses is played into two target
    // sizes of different shape.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const auto metafile = Metafile::parse(readFile(broken.filePath(name)));
        if (!metafile)
            continue;
        for (const QSize size : {QSize(64, 48), QSize(17, 90)}) {
            QImage image(size, QImage::Format_RGB32);
            QPainter painter(&image);
            metafile->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
    }
}

// A record costs what it can show: text of a font millions of pixels high
// hands the painter only the part of its outlines on the picture, not the
// millions of rows a rasterizer would walk for the whole of them.
TEST(MetafileFile, TextFarLargerThanThePictureCostsWhatThePictureShows)
{
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"a font 16 million units high, found by the fuzzer",
         readFile(dataPath(QStringLiteral("broken/metafile-fuzz-huge-font-height.emf")))},
        {"a block letter with an em of 200,000 pixels", emfLetter("\u2588", -200000, {-60000, 100000})},
        {"the same filled as a path", emfLetter("\u2588", -200000, {-60000, 100000}, true)},
    };
    for (const auto &c : cases) {
        const auto metafile = Metafile::parse(c.bytes);
        ASSERT_TRUE(metafile) << c.what;
        for (const QSize size : {QSize(64, 48), QSize(17, 90)}) {
            SCOPED_TRACE(testing::Message() << c.what << " on " << size.width() << "x" << size.height());
            RowCountingDevice device(size);
            QPainter painter(&device);
            metafile->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
            // The painter is ended before rows() is read, so every primitive has reached the
            // engine.
            painter.end();
            EXPECT_GT(device.rows(), 0);
            // The bound is 20 rows per device row. That is at most 960 for 64x48 and 1800 for
            // 17x90; at least one row must be drawn.
            EXPECT_LE(device.rows(), 20 * size.height());
        }
    }
}

TEST(MetafileFile, PlaysScaledIntoAnyTarget)
{
    // Twice the natural size, placed off the origin: the rectangle follows.
    QImage image(500, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Metafile::parse(emfShapes())->play(painter, QRectF(100, 50, 384, 384));
    painter.end();
    EXPECT_TRUE(near(image.pixel(100 + 70, 50 + 70), Qt::red));
    EXPECT_TRUE(near(image.pixel(100 + 10, 50 + 10), Qt::white));
    // (50, 25) lies outside the target, so it keeps the white fill.
    EXPECT_TRUE(near(image.pixel(50, 25), Qt::white));
}

TEST(MetafileFile, PrintsToPdf)
{
    // A PDF has no raster operations; the blits fall back to plain drawing.
    QBuffer pdf;
    // The PDF is written into an in-memory buffer. Only its size is checked: every sample must
    // play without failing and add up to more than 1000 bytes.
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    QPainter painter(&writer);
    for (const auto &[name, bytes] : allSamples())
        Metafile::parse(bytes)->play(painter, QRectF(0, 0, 2000, 2000));
    painter.end();
    EXPECT_GT(pdf.data().size(), 1000);
}

} // namespace
} // namespace tervolo::test
