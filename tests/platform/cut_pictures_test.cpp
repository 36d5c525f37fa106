#include "libs/imaging/large_image.h"
#include "libs/runtime/runtime_error.h"
#include "platform/picture/gif_animation.h"
#include "platform/picture/picture_loader.h"

#include "support/gif_writer.h"
#include "support/patterned_memory.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tervolo {
namespace {

// Every picture below is of this one colour as far as its file goes; no
// palette entry but its own is black or this colour.
const QRgb Colour = qRgb(255, 0, 255);
constexpr quint32 ColourIndex = 1;

QList<QRgb> palette(int colours)
{
    QList<QRgb> entries;
    for (int i = 0; i < colours; ++i)
        entries.append(qRgb(i, 255 - i, 160));
    entries[ColourIndex] = Colour;
    return entries;
}

// What a pixel may show.
enum class Shows {
    Colour,
    Black,
    ColourOrBlack, // the row where the file ends
    // The colour's brightness: the last row above a JPEG's black part takes
    // some of its colour from the row below, as a JPEG's colour rows blend.
    ColoursBrightness,
};

struct CutPicture {
    std::string name;
    QByteArray bytes;
    // By the pixel of the picture as shown; nothing for a file that is refused.
    std::function<Shows(int x, int y)> shows;
    // Read by our own decoders, on a worker too.
    bool ownRoad = false;
};

// A bitmap cut after `whole` stored rows and half of the next one.
CutPicture cutBitmap(std::string name, const test::BitmapSpec &spec, quint32 value, int whole)
{
    const QByteArray file = test::bitmapBytes(spec, test::bitmapRows(spec, value));
    const qsizetype pixelsAt = file.size() - qsizetype(test::bitmapStride(spec)) * spec.size.height();
    const int height = spec.size.height();
    const bool topDown = spec.topDown;
    return {name, file.left(pixelsAt + qsizetype(test::bitmapStride(spec)) * whole + test::bitmapStride(spec) / 2),
            [=](int, int y) {
                const int stored = topDown ? y : height - 1 - y;
                return stored < whole ? Shows::Colour : stored == whole ? Shows::ColourOrBlack : Shows::Black;
            }};
}

// Runs of the picture's colour index over `width` pixels of one row.
QByteArray runs(int width, bool fourBits)
{
    QByteArray bytes;
    const char pair = char(fourBits ? ColourIndex << 4 | ColourIndex : ColourIndex);
    for (int x = 0; x < width; x += 200) {
        bytes.append(char(std::min(200, width - x)));
        bytes.append(pair);
    }
    return bytes;
}

const QByteArray EndOfLine("\0\0", 2);
const QByteArray EndOfPicture("\0\1", 2);

// Three kinds of run-length bitmap that leave pixels out: cut in its fourth
// stored row, ending the picture after three rows, and jumping from the
// fourth pixel of its second row to the eighth of its third.
QList<CutPicture> runLengthBitmaps(bool fourBits, bool topDown = false)
{
    const QSize size(21, 9);
    const test::BitmapSpec spec{.size = size,
                                .bits = fourBits ? 4 : 8,
                                .compression = fourBits ? 2u : 1u,
                                .topDown = topDown,
                                .palette = palette(fourBits ? 16 : 256)};
    const QByteArray row = runs(size.width(), fourBits) + EndOfLine;
    const auto storedRow = [=](int y) { return topDown ? y : size.height() - 1 - y; };
    QByteArray jumps = row + runs(3, fourBits);
    jumps += QByteArray("\0\2\4\1", 4);
    jumps += runs(size.width() - 7, fourBits) + EndOfLine + EndOfPicture;
    const std::string kind =
        std::string(fourBits ? "runs of 4 bits" : "runs of 8 bits") + (topDown ? ", top-down" : "");
    return {
        {kind + ", cut",
         test::bitmapBytes(spec, row.repeated(size.height()) + EndOfPicture).chopped(row.size() * 6 - 1),
         [=](int, int y) {
             const int stored = storedRow(y);
             return stored < 3 ? Shows::Colour : stored == 3 ? Shows::ColourOrBlack : Shows::Black;
         }},
        {kind + ", ended early", test::bitmapBytes(spec, row.repeated(3) + EndOfPicture),
         [=](int, int y) { return storedRow(y) < 3 ? Shows::Colour : Shows::Black; }},
        {kind + ", jumping", test::bitmapBytes(spec, jumps),
         [=](int x, int y) {
             switch (storedRow(y)) {
             case 0: return Shows::Colour;
             case 1: return x < 3 ? Shows::Colour : Shows::Black;
             case 2: return x < 7 ? Shows::Black : Shows::Colour;
             default: return Shows::Black;
             }
         }},
    };
}

// How much of a JPEG is left.
enum class JpegCut {
    HalfItsFirstScan,  // baseline: half its only scan
    BeforeItsData,     // progressive: every header, nothing of the first scan
    HalfItsSecondScan, // progressive: every block has its coarse data
    AllButItsEndMarker,
};

// The rows that a baseline JPEG of the one colour holds whole when cut after
// `length` bytes, by whole rows of blocks (16 rows in the writer's 4:2:0):
// the data of the first k rows of blocks is that of the picture cut to those
// rows (the same tables, the same blocks), less its end marker.
int rowsHeld(QSize size, qsizetype length)
{
    int rows = 0;
    while (rows + 16 < size.height()
           && test::pictureBytes("jpg", {size.width(), rows + 16}, QColor(Colour)).size() - 2 <= length)
        rows += 16;
    return rows;
}

// What a JPEG's first scan lacks is black; all that later scans lack leaves
// the coarse picture of the ones before, which is the colour.
CutPicture cutJpeg(std::string name, QSize size, JpegCut cut)
{
    const bool progressive = cut == JpegCut::BeforeItsData || cut == JpegCut::HalfItsSecondScan;
    const QByteArray file = test::pictureBytes("jpg", size, QColor(Colour), progressive);
    const auto scans = test::jpegScans(file);
    const auto half = [&](int scan) { return (scans[scan].first + scans[scan].second) / 2; };
    const qsizetype length = cut == JpegCut::HalfItsFirstScan ? half(0)
        : cut == JpegCut::BeforeItsData                       ? scans[0].first
        : cut == JpegCut::HalfItsSecondScan                   ? half(1)
                                                              : file.size() - 2;
    const int black = cut == JpegCut::BeforeItsData ? 0
        : cut == JpegCut::HalfItsFirstScan          ? rowsHeld(size, length)
                                                    : size.height();
    return {name, file.left(length),
            [black](int, int y) {
                return y >= black ? Shows::Black : y == black - 1 ? Shows::ColoursBrightness : Shows::Colour;
            },
            true};
}

QByteArray iconWithPng()
{
    const QByteArray png = test::pictureBytes("png", {32, 32}, QColor(Colour));
    QByteArray icon = QByteArray::fromHex("00000100010020200000010020000000000016000000");
    qToLittleEndian<quint32>(quint32(png.size()), icon.data() + 14);
    return icon + png;
}

QList<CutPicture> cutPictures()
{
    const QSize size(21, 9);
    QList<CutPicture> pictures = {
        cutBitmap("1 bit", {.size = size, .bits = 1, .palette = {qRgb(0, 255, 160), Colour}}, ColourIndex, 3),
        cutBitmap("4 bits", {.size = size, .bits = 4, .palette = palette(16)}, ColourIndex, 3),
        cutBitmap("8 bits of 16 colours", {.size = size, .bits = 8, .palette = palette(16)}, ColourIndex, 3),
        cutBitmap("8 bits of 256 colours", {.size = size, .bits = 8, .palette = palette(256)}, ColourIndex, 3),
        cutBitmap("16 bits", {.size = size, .bits = 16}, 0x7C1F, 3),
        cutBitmap("24 bits", {.size = size, .bits = 24}, 0xFF00FF, 3),
        cutBitmap("24 bits, top-down", {.size = size, .bits = 24, .topDown = true}, 0xFF00FF, 3),
        cutBitmap("32 bits", {.size = size, .bits = 32}, 0xFF00FF, 3),
        cutBitmap("32 bits with alpha",
                  {.size = size, .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                  0xFFFF00FF, 3),
        cutBitmap("24 bits, 800 x 600 cut to 30,000 bytes", {.size = {800, 600}, .bits = 24}, 0xFF00FF, 12),
        cutJpeg("JPEG", {64, 48}, JpegCut::HalfItsFirstScan),
        cutJpeg("JPEG, 800 x 600", {800, 600}, JpegCut::HalfItsFirstScan),
        cutJpeg("JPEG, progressive, before its data", {64, 48}, JpegCut::BeforeItsData),
        cutJpeg("JPEG, progressive, in its second scan", {64, 48}, JpegCut::HalfItsSecondScan),
        cutJpeg("JPEG without its end marker", {64, 48}, JpegCut::AllButItsEndMarker),
    };
    pictures += runLengthBitmaps(false);
    pictures += runLengthBitmaps(true);
    // Never written so, but read all the same.
    pictures += runLengthBitmaps(false, true);

    const QByteArray gif = test::GifWriter(size.width(), size.height(), {qRgb(0, 255, 160), Colour})
                               .image(QRect(QPoint(0, 0), size), std::uint8_t(ColourIndex))
                               .trailer()
                               .bytes();
    pictures.append({"GIF", gif.left(gif.size() * 3 / 5), [size](int, int y) {
                         return y == 0 ? Shows::Colour : y == size.height() - 1 ? Shows::Black : Shows::ColourOrBlack;
                     }});

    // Qt's icon reader refuses an icon that is not whole.
    const QByteArray icon = test::pictureBytes("ico", {32, 32}, QColor(Colour));
    QByteArray cursor = icon;
    cursor[2] = 2;
    for (const auto &[name, whole] :
         {std::pair{"ICO", icon}, std::pair{"CUR", cursor}, std::pair{"ICO of a PNG", iconWithPng()}})
        for (const qsizetype cut : {whole.size() / 2, whole.size() * 3 / 4})
            pictures.append({name, whole.left(cut), {}});
    return pictures;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8
        && qAlpha(a) == qAlpha(b);
}

// The brightness as a JPEG stores it.
int luma(QRgb pixel) { return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel) + 500) / 1000; }

// The pixels that show what they must not, in words; empty when none do.
std::string wrongPixels(const QImage &image, const std::function<Shows(int, int)> &shows)
{
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Qt's reader writes its RGB pixels opaque, libjpeg too.
            const QRgb stored = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
            const bool right = [&] {
                switch (shows(x, y)) {
                case Shows::Colour: return near(pixel, Colour);
                case Shows::Black: return near(pixel, qRgb(0, 0, 0));
                case Shows::ColourOrBlack: return near(pixel, Colour) || near(pixel, qRgb(0, 0, 0));
                case Shows::ColoursBrightness: return qAlpha(stored) == 255 && qAbs(luma(pixel) - luma(Colour)) <= 4;
                }
                return false;
            }();
            if (!right && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows "
                    + QString::number(stored, 16).toStdString();
        }
    }
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels wrong, first " + first;
}

using Road = std::function<std::optional<QImage>(const QString &path, const QByteArray &bytes)>;

std::optional<QImage> onWorker(const QString &path)
{
    std::optional<Picture> picture = LoadPicture(path, {}, LoadRoads::OwnOnly);
    return picture ? std::optional(picture->toImage()) : std::nullopt;
}

// Every road that decodes a picture: the loader on the user-interface
// thread, a worker's own decoders (the neighbours, the read-ahead, the
// thumbnails), a container's picture in memory, and a worker into memory
// prepared for the picture's size (a window's surface, on the huge pages of
// a large picture).
const struct {
    const char *name;
    Road read;
} Roads[] = {
    {"user interface", [](const QString &path, const QByteArray &) { return LoadPicture(path).toImage(); }},
    {"worker", [](const QString &path, const QByteArray &) { return onWorker(path); }},
    {"container", [](const QString &, const QByteArray &bytes) { return LoadPictureFromBytes(bytes).toImage(); }},
    {"prepared memory",
     [](const QString &path, const QByteArray &) {
         imaging::prepareImage({800, 600}, QImage::Format_RGB32);
         std::optional<QImage> image = onWorker(path);
         imaging::dropPreparedImage();
         return image;
     }},
};

// Memory that the file never filled is never shown: what a cut or sparse
// file does not hold is black, on every road, however the memory held a
// pattern before.
TEST(CutPictures, WhatAFileDoesNotHoldShowsBlackOnEveryRoad)
{
    QTemporaryDir dir;
    const test::PatternedMemory pattern;
    for (const CutPicture &picture : cutPictures()) {
        const QString path = dir.filePath(QStringLiteral("cut"));
        test::writeFile(path, picture.bytes);
        for (const auto &road : Roads) {
            SCOPED_TRACE(picture.name + " on the " + road.name + " road");
            std::optional<QImage> image;
            int error = 0;
            try {
                image = road.read(path, picture.bytes);
            } catch (const RuntimeError &thrown) {
                error = thrown.number();
            }
            if (!picture.shows) {
                EXPECT_FALSE(image && !image->isNull());
                EXPECT_TRUE(error == ErrInvalidPicture || (error == 0 && !image));
                continue;
            }
            ASSERT_EQ(error, 0);
            if (!image) {
                EXPECT_FALSE(picture.ownRoad);
                continue;
            }
            EXPECT_EQ(wrongPixels(*image, picture.shows), "");
        }
    }
}

// An animation plays the frames that are whole; a frame whose data ends
// early shows black where it ends, on whatever the frames before it left.
TEST(CutPictures, AGifFrameCutShortShowsBlackWhereItsDataEnds)
{
    const test::PatternedMemory pattern;
    const QSize size(21, 9);
    const QRgb green = qRgb(0, 255, 160);
    const std::vector<std::uint8_t> firstRows(std::size_t(size.width()) * 4, std::uint8_t(ColourIndex));
    const test::GifWriter gif = test::GifWriter(size.width(), size.height(), {green, Colour})
                                    .graphicControl(10, 1)
                                    .image(QRect(QPoint(0, 0), size), firstRows)
                                    .graphicControl(10, 1)
                                    .image(QRect(QPoint(0, 0), size), std::uint8_t(0))
                                    .graphicControl(10, 1)
                                    .image(QRect(QPoint(0, 0), size), firstRows)
                                    .trailer();
    const auto animation = GifAnimation::fromBytes(gif.bytes());
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->frameCount(), 3);
    for (const int frame : {0, 2}) {
        SCOPED_TRACE(frame);
        const auto shows = [](int, int y) { return y < 4 ? Shows::Colour : Shows::Black; };
        EXPECT_EQ(wrongPixels(animation->frame(frame), shows), "");
    }
    // The file cut in its third frame plays the two before.
    const auto cut = GifAnimation::fromBytes(gif.bytes().left(gif.imageEnds()[2] - 3));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->frameCount(), 2);
}

} // namespace
} // namespace tervolo
