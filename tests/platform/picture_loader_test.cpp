#include "platform/picture_loader.h"
#include "platform/runtime_error.h"

#include "support/pictures.h"
#include "support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

int loadError(const QString &path)
{
    try {
        LoadPicture(path);
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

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
    const QImage red = LoadPicture(dir.filePath(QStringLiteral("a.bmp"))).raster();
    EXPECT_EQ(red.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(LoadPicture(dir.filePath(QStringLiteral("a.gif"))).raster().pixelColor(0, 0), QColor(Qt::red));
}

TEST(PictureLoader, FailuresCarryTheirErrorNumbers)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("png-named.bmp")), test::pictureBytes("png", {4, 4}, Qt::red));
    QDir().mkdir(dir.filePath(QStringLiteral("folder.jpg")));
    const std::pair<QString, int> cases[] = {
        {dir.filePath(QStringLiteral("missing.jpg")), ErrFileNotFound},
        {dir.filePath(QStringLiteral("missing-folder/a.jpg")), ErrFileNotFound},
        {dir.filePath(QStringLiteral("folder.jpg")), ErrPathFileAccess},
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
    EXPECT_TRUE(LoadPicture(QString()).isEmpty());
}

TEST(PictureLoader, LoadsAHundredMegapixels)
{
    // 10240 x 10240 is a little over 100 megapixels; a BMP of one colour
    // compresses to nothing in the test folder's page cache but not in memory.
    QImage big(10240, 10240, QImage::Format_Indexed8);
    big.setColorTable({qRgb(0, 0, 255)});
    big.fill(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(big.save(path, "bmp"));
    big = QImage();
    const Picture picture = LoadPicture(path);
    EXPECT_EQ(picture.size(), QSize(10240, 10240));
}

} // namespace
} // namespace tervolo
