#include "libs/runtime/runtime_error.h"
#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_read_ahead.h"

#include "support/gif_writer.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo {
namespace {

struct Kind {
    const char *name;
    QByteArray bytes;
    bool ownRoad;  // read by our own decoders, so also on a worker thread
    int error = 0; // of every load of it
};

QList<Kind> kinds()
{
    test::GifWriter gif(12, 8, {qRgb(0, 0, 255)});
    gif.image({0, 0, 12, 8}, 0).trailer();
    return {
        {"photo.jpg", test::pictureBytes("jpg", {64, 48}, Qt::blue), true},
        {"plain.bmp", test::pictureBytes("bmp", {30, 20}, Qt::blue), true},
        {"drawing.wmf", test::readFile(test::dataPath(QStringLiteral("metafile/blue-square.wmf"))), true},
        {"moving.gif", gif.bytes(), false},
        {"icon.ico", test::pictureBytes("ico", {16, 16}, Qt::blue), false},
        {"palette.bmp", test::paletteBmp({10, 6}, Qt::blue), false},
        {"garbage.gif", test::readFile(test::dataPath(QStringLiteral("broken/garbage.gif"))), false, ErrInvalidPicture},
        {"empty.jpg", {}, true, ErrInvalidPicture},
    };
}

int errorOf(const std::function<void()> &load)
{
    try {
        load();
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

// Qt's image plugins are the user-interface thread's alone: a worker's load
// leaves every picture that needs one to that thread.
TEST(PictureLoaderRoads, AWorkerLeavesWhatNeedsAnImagePluginToTheUserInterface)
{
    QTemporaryDir dir;
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = dir.filePath(QLatin1String(kind.name));
        test::writeFile(path, kind.bytes);
        std::optional<Picture> read;
        EXPECT_EQ(errorOf([&] { read = LoadPicture(path, {}, LoadRoads::OwnOnly); }), kind.ownRoad ? kind.error : 0);
        EXPECT_EQ(read.has_value(), kind.ownRoad && kind.error == 0);
        if (read) {
            EXPECT_EQ(read->size(), LoadPicture(path).size());
        }
    }
    EXPECT_EQ(errorOf([&] { LoadPicture(dir.filePath(QStringLiteral("gone.jpg")), {}, LoadRoads::OwnOnly); }),
              ErrFileNotFound);
}

// The command line's picture read ahead: what the thread left is read when
// it is taken, and a file that is no picture fails there as it would have.
TEST(PictureLoaderRoads, AReadAheadHandsOverEveryKindOfPictureOnce)
{
    QTemporaryDir dir;
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = dir.filePath(QLatin1String(kind.name));
        test::writeFile(path, kind.bytes);
        PictureReadAhead ahead(path, {});
        Picture picture;
        EXPECT_EQ(errorOf([&] { picture = ahead.take(); }), kind.error);
        if (kind.error == 0) {
            EXPECT_FALSE(picture.isEmpty());
            EXPECT_EQ(picture.size(), LoadPicture(path).size());
        }
        EXPECT_TRUE(ahead.take().isEmpty());
    }
}

} // namespace
} // namespace tervolo
