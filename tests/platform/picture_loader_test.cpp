/*
 * Drives the picture loader through its three public roads: LoadPicture on a file,
 * LoadPictureFromBytes on memory, and PictureReadAhead, which loads on another thread and hands
 * the result over through take(). The cases cover format detection by content, the error numbers
 * carried by RuntimeError, metafile playback, decoding reduced to a requested box and enlarging
 * later, a worker's size limit, and a cap on JPEG scans. Test pictures and files are written into
 * temporary folders by the support helpers, and the loader's counters show how much work was done.
 */
#include "libs/imaging/jpeg_decoder.h"
#include "libs/runtime/runtime_error.h"
#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_read_ahead.h"

#include "support/jpeg_scan_bomb.h"
#include "support/metafile/metafile_samples.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

#include <functional>

namespace tervolo {
namespace {

// Turns a load into a number so cases can be listed as pairs: 0 when LoadPicture returns,
// otherwise the RuntimeError's number. Other exception types pass through and fail the test.
int loadError(const QString &path)
{
    try {
        LoadPicture(path);
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

// The last two names lie about their content, so the expected sizes can only come out right if the
// loader goes by the bytes rather than by the extension.
TEST(PictureLoader, RecognisesFormatsByContent)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"a.bmp", test::pictureBytes("bmp", {40, 30}, Qt::red), {40, 30}},
        {"a.jpg", test::pictureBytes("jpg", {16, 8}, Qt::blue), {16, 8}},
        {"a.ico", test::pictureBytes("ico", {32, 32}, Qt::green), {32, 32}},
        {"a.gif", test::tinyGif(), {1, 1}},
        {"bmp-named.jpg", test::pictureBytes("bmp", {5, 6}, Qt::red), {5, 6}},
        {"jpeg-named.gif", test::pictureBytes("jpg", {9, 9}, Qt::red), {9, 9}},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test::writeFile(path, c.bytes);
        const Picture picture = LoadPicture(path);
        EXPECT_EQ(picture.size(), c.size) << c.name;
    }
    // a.bmp was written in red; the pixel check shows the raster holds the decoded colour, not
    // just the right size.
    const QImage red = LoadPicture(dir.filePath(QStringLiteral("a.bmp"))).raster();
    EXPECT_EQ(red.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(LoadPicture(dir.filePath(QStringLiteral("a.gif"))).raster().pixelColor(0, 0), QColor(Qt::red));
}

TEST(PictureLoader, AnIconShowsItsLargestImage)
{
    // The 48-pixel image sits between the other two in the file, so its choice comes from
    // comparing sizes, not from its place first or last.
    const Picture icon = LoadPictureFromBytes(test::multiSizeIco({{16, Qt::red}, {48, Qt::blue}, {32, Qt::green}}));
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.raster().pixelColor(20, 20), QColor(Qt::blue));
}

TEST(PictureLoader, FailuresCarryTheirErrorNumbers)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("png-named.bmp")), test::pictureBytes("png", {4, 4}, Qt::red));
    QDir().mkdir(dir.filePath(QStringLiteral("folder.jpg")));
    // A named pipe with a picture's extension is expected to give the same access error as a
    // folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    QFile huge(dir.filePath(QStringLiteral("huge.bmp")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("BM");
    ASSERT_TRUE(huge.resize(qint64(1) << 40)); // sparse: a terabyte that takes no room
    huge.close();
    // A missing folder counts as a missing file. The sparse terabyte and the declared 100000 x
    // 100000 bitmap both give ErrOutOfMemory rather than ErrInvalidPicture.
    const std::pair<QString, int> cases[] = {
        {dir.filePath(QStringLiteral("missing.jpg")), ErrFileNotFound},
        {dir.filePath(QStringLiteral("missing-folder/a.jpg")), ErrFileNotFound},
        {dir.filePath(QStringLiteral("folder.jpg")), ErrPathFileAccess},
        {dir.filePath(QStringLiteral("pipe.jpg")), ErrPathFileAccess},
        {dir.filePath(QStringLiteral("huge.bmp")), ErrOutOfMemory},
        {dir.filePath(QStringLiteral("png-named.bmp")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/text-named.jpg")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/empty.bmp")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/truncated.bmp")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/truncated.jpg")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/garbage.gif")), ErrInvalidPicture},
        {test::dataPath(QStringLiteral("broken/bomb-100000x100000.bmp")), ErrOutOfMemory},
    };
    for (const auto &[path, number] : cases)
        EXPECT_EQ(loadError(path), number) << path.toStdString();
    // An empty path is not an error: it gives an empty picture without throwing.
    EXPECT_TRUE(LoadPicture(QString()).isEmpty());
}

TEST(PictureLoader, MetafilesGoToThePlayerWhateverTheirName)
{
    QTemporaryDir dir;
    // drawing.jpg holds EMF bytes; like the other two, it must come out as a 192 x 192 metafile.
    const std::pair<const char *, QByteArray> cases[] = {
        {"shapes.wmf", test::wmfShapes()},
        {"shapes.emf", test::emfShapes()},
        {"drawing.jpg", test::emfText()},
    };
    for (const auto &[name, bytes] : cases) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        test::writeFile(path, bytes);
        const Picture picture = LoadPicture(path);
        EXPECT_TRUE(picture.isMetafile()) << name;
        EXPECT_EQ(picture.size(), QSize(192, 192)) << name;
        EXPECT_EQ(picture.toImage().size(), QSize(192, 192)) << name;
    }
    // Broken metafile headers, record sizes and embedded bitmaps all end as ErrInvalidPicture
    // rather than as a crash or another number.
    for (const char *broken : {"metafile-truncated-header.wmf", "metafile-record-size-zero.emf",
                               "metafile-huge-bitmap.emf", "metafile-record-past-end.wmf"})
        EXPECT_EQ(loadError(test::dataPath(QStringLiteral("broken/") + QLatin1String(broken))), ErrInvalidPicture)
            << broken;
}

TEST(PictureLoader, AMetafileStaysSharpWhenEnlarged)
{
    const Picture picture = LoadPictureFromBytes(test::emfShapes());
    // The middle quarter drawn four times over: a vector picture is played at
    // that scale, so no pixel of the source is stretched into a 4 x 4 block.
    QImage big(384, 384, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter painter(&big);
    // The source square 48..144 of the 192-pixel picture drawn into 384 pixels is a scale of 4;
    // the reference is the whole picture at 768, also a scale of 4. So the source point (48, 48)
    // lands at (192, 192) in the reference, which is the offset used in the comparison.
    picture.draw(painter, QRectF(0, 0, 384, 384), QRectF(48, 48, 96, 96));
    painter.end();
    QImage reference(768, 768, QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter whole(&reference);
    picture.draw(whole, QRectF(0, 0, 768, 768));
    whole.end();
    int differing = 0;
    // Every third pixel is sampled, 128 x 128 points, and fewer than 40 may differ, allowing for
    // antialiased edges.
    for (int y = 0; y < 384; y += 3)
        for (int x = 0; x < 384; x += 3)
            differing += big.pixel(x, y) != reference.pixel(x + 192, y + 192);
    EXPECT_LT(differing, 40) << "the part drawn is the same as that part of the whole";
}

TEST(PictureLoader, ABoxDecodesFewerPixelsButKeepsTheNaturalSize)
{
    const QByteArray jpg = test::pictureBytes("jpg", {640, 480}, Qt::blue);
    const QByteArray bmp = test::pictureBytes("bmp", {640, 480}, Qt::blue);
    // For the bmp, fitting 640 x 480 into 200 x 200 needs 200 x 150. Dividing by 3 gives 214 x
    // 160, rounding 213.3 up, which still covers that; dividing by 4 would give 160 x 120, too
    // small. The jpg at a quarter fits its box exactly. A box larger than the picture never
    // enlarges it, and an icon is always decoded whole.
    const struct {
        const char *name;
        QByteArray bytes;
        PictureRequest request;
        QSize natural;
        QSize decoded;
    } cases[] = {
        {"jpg whole", jpg, {}, {640, 480}, {640, 480}},
        {"jpg at a quarter", jpg, {160, 120}, {640, 480}, {160, 120}},
        {"jpg in a larger box", jpg, {1920, 1080}, {640, 480}, {640, 480}},
        {"bmp at a third", bmp, {200, 200}, {640, 480}, {214, 160}},
        {"ico always whole", test::pictureBytes("ico", {32, 32}, Qt::blue), {4, 4}, {32, 32}, {32, 32}},
    };
    for (const auto &c : cases) {
        const Picture picture = LoadPictureFromBytes(c.bytes, c.request);
        EXPECT_EQ(picture.size(), c.natural) << c.name;
        EXPECT_EQ(picture.raster().size(), c.decoded) << c.name;
        EXPECT_EQ(picture.isReduced(), c.decoded != c.natural) << c.name;
        const QColor middle = picture.raster().pixelColor(c.decoded.width() / 2, c.decoded.height() / 2);
        // The middle pixel may stray up to 12 in total from pure blue, which allows for JPEG's
        // rounding.
        EXPECT_LT(std::abs(middle.blue() - 255) + middle.red() + middle.green(), 12) << c.name;
    }
}

TEST(PictureLoader, AReducedPictureDrawsThePartAskedInPicturePixels)
{
    QImage halves(100, 50, QImage::Format_RGB32);
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(50, 0, 50, 50, Qt::blue);
    // The 100 x 50 raster stands for a 400 x 200 picture, a reduction of 4. The asked square x
    // 220..380, y 20..180 maps to raster x 55..95, y 5..45, wholly inside the blue right half, so
    // both corners come out blue.
    const Picture picture(halves, QSize(400, 200));
    EXPECT_EQ(picture.size(), QSize(400, 200));
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    picture.draw(painter, QRectF(0, 0, 40, 40), QRectF(220, 20, 160, 160));
    painter.end();
    EXPECT_EQ(target.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(37, 37), QColor(Qt::blue));
}

// A picture decoded for the fit gets the pixels a larger drawing needs when
// it is drawn so, and all of them for a copy; it keeps what it decoded.
TEST(PictureLoader, AReducedPictureDecodesWhatALargerUseNeedsOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.bmp"));
    test::writePicture(file, {800, 600}, Qt::blue);
    const struct {
        const char *name;
        std::function<Picture()> load;
    } roads[] = {
        {"file",
         [&] {
             return LoadPicture(file, {200, 150});
         }},
        {"bytes",
         [&] {
             return LoadPictureFromBytes(test::pictureBytes("jpg", {800, 600}, Qt::blue), {200, 150});
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        const Picture picture = road.load();
        ASSERT_EQ(picture.raster().size(), QSize(200, 150));
        // A drawing one pixel wider than the raster is still served by it, so no new decode is
        // made and the raster stays 200 x 150.
        EXPECT_TRUE(picture.pixelsFor({201, 150})) << "one pixel short still covers";
        EXPECT_EQ(picture.raster().size(), QSize(200, 150));
        // The copy is taken before the enlargement, yet it sees the 400 x 300 raster afterwards,
        // so copies share one decoded state.
        const Picture copy = picture;
        EXPECT_TRUE(picture.pixelsFor({400, 300}));
        EXPECT_EQ(copy.raster().size(), QSize(400, 300)) << "copies share what was decoded";
        // toImage decodes the full 800 x 600. After it the picture is no longer reduced, and a
        // second call returns the same pixel buffer.
        const QImage whole = picture.toImage();
        EXPECT_EQ(whole.size(), QSize(800, 600));
        EXPECT_FALSE(picture.isReduced());
        EXPECT_EQ(picture.toImage().constBits(), whole.constBits()) << "decoded once";
    }
}

// The file is replaced by a red one of the same size after the reduced load. The enlargement must
// refuse, and the blue 200 x 150 raster must be kept as it was.
TEST(PictureLoader, AFileChangedSinceIsNotMixedIntoItsPicture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.bmp"));
    test::writePicture(file, {800, 600}, Qt::blue);
    const Picture picture = LoadPicture(file, {200, 150});
    QFile::remove(file);
    test::writePicture(file, {800, 600}, Qt::red);
    EXPECT_FALSE(picture.pixelsFor({800, 600}));
    EXPECT_EQ(picture.raster().size(), QSize(200, 150));
    EXPECT_EQ(picture.raster().pixelColor(100, 75), QColor(Qt::blue));
}

TEST(PictureLoader, AReadAheadHandsOverItsPictureOrItsError)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    test::writePicture(file, {640, 480}, Qt::blue);
    // Both read-aheads are made while a relative path resolves in the temporary folder. path() is
    // read only after the old folder is restored, so the absolute path is fixed when each
    // read-ahead is constructed.
    const QString working = QDir::currentPath();
    QDir::setCurrent(dir.path());
    PictureReadAhead ahead(QStringLiteral("a.jpg"), {160, 120});
    PictureReadAhead gone(QStringLiteral("gone.jpg"), {});
    QDir::setCurrent(working);
    EXPECT_EQ(ahead.path(), file);
    const Picture picture = ahead.take();
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_EQ(picture.raster().size(), QSize(160, 120));
    try {
        // A missing file does not fail at construction; its ErrFileNotFound is thrown from take().
        gone.take();
        ADD_FAILURE() << "a missing file is no picture";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), ErrFileNotFound);
    }
}

// The thread goes on with other work once the picture is decoded (the
// window's drawing surface); the picture is handed over without waiting for
// that work, which here waits until the picture has been taken.
TEST(PictureLoader, AReadAheadHandsOverItsPictureBeforeItsWorkAfterwardsEnds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    test::writePicture(file, {64, 48}, Qt::blue);
    std::promise<void> taken;
    std::shared_future<void> gate = taken.get_future().share();
    bool ranAfterTheTake = false;
    {
        // The work after decoding blocks on the gate until take() has returned. If take() waited
        // for that work, the test would never finish.
        PictureReadAhead ahead(file, {}, [&] {
            gate.wait();
            ranAfterTheTake = true;
        });
        EXPECT_EQ(ahead.take().size(), QSize(64, 48));
        taken.set_value();
    }
    // The flag is already true once the block is left, so destroying the read-ahead waits for its
    // work to end.
    EXPECT_TRUE(ranAfterTheTake);
}

// A picture too large to hold beside the one on show is left to the
// user-interface thread, as its header tells, without a pixel decoded; the
// box's reduction counts.
TEST(PictureLoader, AWorkersLimitLeavesLargePicturesAloneUndecoded)
{
    QTemporaryDir dir;
    // The limit is 512 x 512 pixels at four bytes each. The jpg fitted into 512 x 512 decodes at
    // exactly that. The bmp fitted into 300 x 300 decodes at 342 x 342 by the rule of the
    // bmp-at-a-third case, which is also under the limit.
    constexpr qint64 limit = 1024 * 1024; // a 512 x 512 picture's pixels
    const struct {
        const char *name;
        QByteArray bytes;
        PictureRequest request;
        bool decoded;
    } cases[] = {
        {"small.jpg", test::pictureBytes("jpg", {512, 512}, Qt::blue), {}, true},
        {"large.jpg", test::pictureBytes("jpg", {1024, 1024}, Qt::blue), {}, false},
        {"large-fitted.jpg", test::pictureBytes("jpg", {1024, 1024}, Qt::blue), {512, 512}, true},
        {"large.bmp", test::pictureBytes("bmp", {1024, 1024}, Qt::blue), {}, false},
        {"large-fitted.bmp", test::pictureBytes("bmp", {1024, 1024}, Qt::blue), {300, 300}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test::writeFile(path, c.bytes);
        // The decode counter is read before each load, so the difference shows that a refused
        // picture decoded nothing at all.
        const int decodes = picturesDecoded();
        const std::optional<Picture> picture =
            LoadPicture(path, c.request, LoadRoads::OwnOnly, LoadLimits{nullptr, limit});
        EXPECT_EQ(picture.has_value(), c.decoded);
        EXPECT_EQ(picturesDecoded() - decodes, c.decoded ? 1 : 0);
        EXPECT_TRUE(LoadPicture(path, c.request, LoadRoads::OwnOnly).has_value()) << "no limit, no refusal";
    }
}

TEST(PictureLoader, AJpegOfEmptyScansFailsAfterAFewOfThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scans.jpg"));
    test::writeFile(path, test::progressiveScanBomb({8000, 8000}, 5000));
    // All 5000, each over every block of the frame, took libjpeg 21 s.
    const qint64 before = imaging::jpegScansRead();
    EXPECT_EQ(loadError(path), ErrInvalidPicture);
    EXPECT_GT(imaging::jpegScansRead() - before, 0) << "the JPEG road read it";
    EXPECT_LE(imaging::jpegScansRead() - before, 2 * imaging::MaxScansPerBlock);
}

TEST(SlowPictureLoader, LoadsAHundredMegapixels)
{
    // 10240 x 10240 is a little over 100 megapixels; a BMP of one colour
    // compresses to nothing in the test folder's page cache but not in memory.
    QImage big(10240, 10240, QImage::Format_Indexed8);
    big.setColorTable({qRgb(0, 0, 255)});
    big.fill(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(big.save(path, "bmp"));
    // The test's own 100-megapixel image is released before the load, so it is not held alongside
    // the loaded picture.
    big = QImage();
    const Picture picture = LoadPicture(path);
    EXPECT_EQ(picture.size(), QSize(10240, 10240));
}

} // namespace
} // namespace tervolo
