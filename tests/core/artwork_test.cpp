// The windows find their pictures by resource path and rely on their sizes
// (image list cells, menu check-mark cells, the start-up screen's layout), so
// every picture is checked for being there, at its size, with the right kind
// of background.
#include "core/resource_pictures.h"
#include "support/test_environment.h"

#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Transparent: drawn over toolbars, menus and lists, so the corners must not
// be filled. Opaque: painted straight onto a window that keeps nothing, so a
// transparent pixel would let an earlier frame show through.
enum class Background { Transparent, Opaque };

struct Expected {
    QString path;
    QSize size;
    Background background;
};

// Image list numbers 1 to 23, in order.
const char *const ToolbarNames[] = {
    "01-screen-saver", "02-open",           "03-previous",      "04-next",       "05-slide-show",
    "06-zoom-in",      "07-actual-size",    "08-zoom-out",      "09-image-list", "10-copy-to-clipboard",
    "11-copy-to",      "12-copy-to-floppy", "13-full-screen",   "14-delete",     "15-rename",
    "16-thumbnails",   "17-refresh",        "18-reload",        "19-print",      "20-help-topic",
    "21-page-setup",   "22-close",          "23-print-preview",
};

// Menu bitmap numbers of the small set and the print preview's.
const char *const MenuNames[] = {
    "102-open",       "103-print",       "104-copy",          "105-copy-to", "106-copy-to-floppy", "107-thumbnails",
    "108-image-list", "109-full-screen", "110-screen-saver",  "111-refresh", "112-reload",         "113-zoom-in",
    "114-zoom-out",   "115-zoom-normal", "116-slide-show",    "117-next",    "118-previous",       "119-help-topic",
    "120-rename",     "121-delete",      "201-print-preview",
};

const char *const DocumentNames[] = {"28-bmp", "29-gif", "30-jpg", "31-wmf", "32-emf", "33-kyv", "34-jpe"};

std::vector<Expected> expectedPictures()
{
    const auto T = Background::Transparent;
    const auto O = Background::Opaque;
    std::vector<Expected> all = {
        {"startup/background.png", {400, 393}, O},
        {"startup/animation.png", {826, 534}, O},
        {"startup/button-released.png", {81, 42}, O},
        {"startup/button-pressed.png", {81, 42}, O},
        {"developer/picture.png", {482, 289}, O},
        {"about/picture.png", {32, 32}, T},
        {"pointer-drag.png", {32, 32}, T},
        {"pointer-list.png", {32, 32}, T},
        {"file-generic.png", {16, 16}, T},
        {"file-generic-32.png", {32, 32}, T},
        {"thumbnails/arrow-up.png", {16, 16}, T},
        {"thumbnails/arrow-down.png", {16, 16}, T},
        {"dialogs/new-folder.png", {16, 16}, T},
        {"dialogs/32/new-folder.png", {32, 32}, T},
    };
    for (int side : {16, 32, 48, 64, 128, 256})
        all.push_back({QStringLiteral("app/tervolo-%1.png").arg(side), {side, side}, T});
    for (const char *name : ToolbarNames) {
        all.push_back({QStringLiteral("toolbar/%1.png").arg(QLatin1String(name)), {16, 16}, T});
        all.push_back({QStringLiteral("toolbar/32/%1.png").arg(QLatin1String(name)), {32, 32}, T});
    }
    for (int side : {13, 16, 25})
        for (const char *name : MenuNames)
            all.push_back({QStringLiteral("menu/%1/%2.png").arg(side).arg(QLatin1String(name)), {side, side}, T});
    for (int side : {16, 32})
        for (const char *name : DocumentNames)
            all.push_back({QStringLiteral("documents/%1/%2.png").arg(side).arg(QLatin1String(name)), {side, side}, T});
    return all;
}

int pixelsWithAlpha(const QImage &image, int alpha)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) == alpha;
    return count;
}

TEST(Artwork, EveryPictureIsThereAtItsSizeAndBackground)
{
    for (const Expected &e : expectedPictures()) {
        const QString path = QStringLiteral(":/artwork/") + e.path;
        SCOPED_TRACE(path.toStdString());
        const QImage image = tervolo::resourceImage(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), e.size);
        const int area = image.width() * image.height();
        if (e.background == Background::Opaque)
            EXPECT_EQ(pixelsWithAlpha(image, 255), area);
        else
            EXPECT_GT(pixelsWithAlpha(image, 0), 0) << "no transparent pixel";
    }
}

// The build packs the small pictures; each must still be the picture that
// was drawn, to the pixel, and the large ones stay as they were drawn.
TEST(Artwork, EveryPictureIsThePictureThatWasDrawn)
{
    int packed = 0;
    for (const Expected &e : expectedPictures()) {
        SCOPED_TRACE(e.path.toStdString());
        const QImage drawn(tervolo::test::dataPath(QStringLiteral("../../resources/artwork/") + e.path));
        ASSERT_FALSE(drawn.isNull());
        const QString path = QStringLiteral(":/artwork/") + e.path;
        EXPECT_EQ(tervolo::resourceImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const bool small = e.size.width() <= 64 && e.size.height() <= 64;
        EXPECT_EQ(QImage(path).isNull(), small) << "small pictures are packed, large ones PNG";
        packed += small;
    }
    EXPECT_GT(packed, 100);
}

TEST(Artwork, NoPictureIsLeftOutOfTheList)
{
    QSet<QString> listed;
    for (const Expected &e : expectedPictures())
        listed.insert(QStringLiteral(":/artwork/") + e.path);
    QDirIterator it(QStringLiteral(":/artwork"), QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++found;
        EXPECT_TRUE(listed.contains(path)) << path.toStdString() << " is not expected";
    }
    EXPECT_EQ(found, listed.size());
}

} // namespace
