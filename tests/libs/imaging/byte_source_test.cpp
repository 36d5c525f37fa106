#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/byte_source.h"
#include "libs/imaging/jpeg_decoder.h"

#include "fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tervolo::imaging {
namespace {

using Decoder = Decoded (*)(ByteSource &, const DecodeRequest &);

struct Case {
    const char *name;
    QByteArray bytes;
    Decoder decode;
    QSize box;
};

QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "bmp");
    return bytes;
}

// Segments of 60 KB after the start marker: the frame header and the
// orientation lie far beyond the first bytes a probe reads.
QByteArray withLargeSegmentsFirst(QByteArray jpeg, int count)
{
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        const int length = 60 * 1024;
        segments += char(0xFF);
        segments += char(0xE2);
        segments += char(length >> 8);
        segments += char(length & 0xFF);
        segments += QByteArray(length - 2, 'i');
    }
    return jpeg.insert(2, segments);
}

class FileOf {
public:
    explicit FileOf(const QByteArray &bytes)
    {
        QFile file(dir.filePath(QStringLiteral("picture")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    }
    ~FileOf() { ::close(fd); }
    FileOf(const FileOf &) = delete;
    FileOf &operator=(const FileOf &) = delete;

    QTemporaryDir dir;
    int fd = -1;
};

// A file read a part at a time decodes as its bytes in memory do: whole and
// reduced, turned by its orientation also when the probe has to read on to
// find it.
TEST(FileSource, DecodesAsTheSameBytesInMemory)
{
    const QImage photo = test::photoLike({640, 480});
    const Case cases[] = {
        {"bmp whole", bmp(photo), decodeBmp, {}},
        {"bmp reduced by 3", bmp(photo), decodeBmp, {200, 150}},
        {"bmp reduced by 2", bmp(photo), decodeBmp, {320, 240}},
        {"jpeg whole", test::encodeJpeg(photo), decodeJpeg, {}},
        {"jpeg turned, reduced", test::encodeJpeg(photo, {.orientation = 6}), decodeJpeg, {240, 320}},
        {"jpeg with its frame 240 KB in",
         withLargeSegmentsFirst(test::encodeJpeg(photo, {.orientation = 3}), 4),
         decodeJpeg,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileOf file(c.bytes);
        FileSource fromFile(file.fd, c.bytes.size());
        MemorySource fromMemory(c.bytes);
        const DecodeRequest request{.box = c.box};
        const Decoded expected = c.decode(fromMemory, request);
        ASSERT_EQ(expected.status, DecodeStatus::Ok);
        const Decoded read = c.decode(fromFile, request);
        EXPECT_EQ(read.status, DecodeStatus::Ok);
        EXPECT_EQ(read.naturalSize, expected.naturalSize);
        EXPECT_EQ(read.image, expected.image);
        EXPECT_FALSE(fromFile.cut());
    }
    // The orientation found beyond the first bytes: upright, 480 wide.
    const QByteArray far = withLargeSegmentsFirst(test::encodeJpeg(photo, {.orientation = 6}), 4);
    EXPECT_EQ(decodeJpeg(far).naturalSize, QSize(480, 640));
}

// Another program cuts the file after it was opened: the source says so, and
// the loader tells the file as changed instead of showing made-up rows.
TEST(FileSource, AFileCutWhileItIsReadIsTold)
{
    const QImage photo = test::photoLike({400, 300});
    const Case cases[] = {
        {"bmp", bmp(photo), decodeBmp, {}},
        {"jpeg", test::encodeJpeg(photo), decodeJpeg, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileOf file(c.bytes);
        FileSource source(file.fd, c.bytes.size());
        ASSERT_EQ(
            ::truncate(QFile::encodeName(file.dir.filePath(QStringLiteral("picture"))).constData(), c.bytes.size() / 2),
            0);
        const Decoded decoded = c.decode(source, {});
        EXPECT_TRUE(source.cut());
        EXPECT_TRUE(decoded.status != DecodeStatus::Ok || decoded.incomplete);
        EXPECT_NE(source.read(0, 16), nullptr) << "what is still there reads";
        EXPECT_EQ(source.read(c.bytes.size() - 4, 8), nullptr) << "nothing past the end";
    }
}

} // namespace
} // namespace tervolo::imaging
