#include "modes/thumbnail_loader.h"

#include "support/pictures.h"
#include "support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace tervolo {
namespace {

// The page's boxes: 81 x 57 pixels outside, a 2-pixel border.
const ThumbnailLook Look{{81, 57}, {77, 53}, QColor(240, 240, 240), QColor(128, 128, 128)};

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
        && std::abs(a.blue() - b.blue()) < 12;
}

TEST(Thumbnail, EachKindIsShrunkIntoTheBoxAndTheUnreadableAreBlank)
{
    QTemporaryDir dir;
    const auto at = [&](const char *name) { return dir.filePath(QLatin1String(name)); };
    const struct {
        const char *name;
        std::function<void(const QString &)> write;
        QColor centre;
        QPoint outside; // a point of the box the picture does not cover
        QColor around;
    } cases[] = {
        // 400 x 100 shrinks by 400/81 to 81 x 20, rows 16 to 37.
        {"wide.bmp",
         [](const QString &p) {
             test::writePicture(p, {400, 100}, Qt::blue);
         },
         Qt::blue,
         {38, 8},
         Look.background},
        // A photo far larger than the box is decoded reduced and still fills it.
        {"photo.jpg",
         [](const QString &p) {
             test::writePicture(p, {1600, 1200}, Qt::green);
         },
         Qt::green,
         {10, 40},
         Qt::green},
        {"small.bmp",
         [](const QString &p) {
             test::writePicture(p, {10, 10}, Qt::red);
         },
         Qt::red,
         {30, 26},
         Look.background},
        // A drawing plays at the box's size on its white paper.
        {"page.wmf",
         [](const QString &p) {
             test::writeFile(p, test::readFile(test::dataPath(QStringLiteral("metafile/blue-square.wmf"))));
         },
         Qt::blue,
         {40, 3},
         Qt::white},
        // The kinds that Qt's image plugins read: never on a worker.
        {"icon.ico",
         [](const QString &p) {
             test::writePicture(p, {32, 32}, Qt::red);
         },
         Qt::red,
         {5, 26},
         Look.background},
        {"palette.bmp",
         [](const QString &p) {
             test::writeFile(p, test::paletteBmp({200, 50}, Qt::blue));
         },
         Qt::blue,
         {38, 5},
         Look.background},
        {"one.gif", [](const QString &p) { test::writeFile(p, test::tinyGif()); }, Qt::red, {38, 26}, Qt::red},
        {"text.jpg",
         [](const QString &p) {
             test::writeFile(p, test::readFile(test::dataPath(QStringLiteral("broken/text-named.jpg"))));
         },
         Look.blank,
         {0, 0},
         Look.blank},
        {"empty.bmp", [](const QString &p) { test::writeFile(p, {}); }, Look.blank, {0, 0}, Look.blank},
        {"missing.bmp", [](const QString &) {}, Look.blank, {0, 0}, Look.blank},
    };
    FolderThumbnailLoader loader;
    loader.setSource(dir.path(), Look);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.write(at(c.name));
        const QImage thumb = makeThumbnail(at(c.name), Look);
        ASSERT_EQ(thumb.size(), Look.inner);
        EXPECT_TRUE(near(thumb.pixelColor(38, 26), c.centre)) << thumb.pixelColor(38, 26).name().toStdString();
        EXPECT_TRUE(near(thumb.pixelColor(c.outside), c.around)) << thumb.pixelColor(c.outside).name().toStdString();
        // Read ahead on a worker (or left by it), the same thumbnail.
        loader.upcoming({{0, QLatin1String(c.name)}});
        EXPECT_EQ(loader.thumbnail(0, QLatin1String(c.name)), thumb);
    }
}

TEST(Thumbnail, ADenserScreenGetsAsManyMorePixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    test::writePicture(path, {400, 300}, Qt::red);
    ThumbnailLook dense = Look;
    dense.devicePixelRatio = 2;
    const QImage thumb = makeThumbnail(path, dense);
    EXPECT_EQ(thumb.size(), QSize(154, 106));
    EXPECT_EQ(thumb.deviceIndependentSize(), QSizeF(77, 53));
}

TEST(FolderThumbnails, AnnouncedFilesComeBackInTheirOrderFromTheFolderOfTheMoment)
{
    QTemporaryDir first, second;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        test::writePicture(first.filePath(QStringLiteral("%1.bmp").arg(i)), {30, 30}, colors[i]);
        test::writePicture(second.filePath(QStringLiteral("%1.bmp").arg(i)), {30, 30}, colors[2 - i]);
    }
    std::vector<int> progress;
    FolderThumbnailLoader loader([&](int value) { progress.push_back(value); });
    loader.setSource(first.path(), Look);
    loader.upcoming({{0, QStringLiteral("0.bmp")}, {1, QStringLiteral("1.bmp")}, {2, QStringLiteral("2.bmp")}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loader.thumbnail(i, QStringLiteral("%1.bmp").arg(i)).pixelColor(38, 26), colors[i]);
        loader.progress(i + 1);
    }
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    // Nothing announced: made on the spot.
    EXPECT_EQ(loader.thumbnail(7, QStringLiteral("1.bmp")).pixelColor(38, 26), colors[1]);

    // Announced in one folder, asked for after a change to another: the
    // other folder's file, never a leftover of the first.
    loader.upcoming({{0, QStringLiteral("0.bmp")}});
    loader.setSource(second.path(), Look);
    EXPECT_EQ(loader.thumbnail(0, QStringLiteral("0.bmp")).pixelColor(38, 26), colors[2]);
}

} // namespace
} // namespace tervolo
