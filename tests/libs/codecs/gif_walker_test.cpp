/*
 * Tests for walkGif, which reads a GIF's block structure without decoding its pixels. It reports
 * the logical screen, one entry per image with its place, size, palette size and the graphic
 * control that applies, and a status that says how the walk ended. Files are built with
 * test::GifWriter, whose recorded image and block end offsets let the tests predict the result for
 * any cut. The cases cover delays and disposal, bytes that only look like blocks, truncation at
 * every length, files that are not GIF, broken blocks, and sizes or frame counts meant to be
 * costly.
 */
#include "libs/codecs/gif_walker.h"

#include "support/gif_writer.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

namespace tervolo {
namespace {

const QList<QRgb> TwoColours = {qRgb(255, 0, 0), qRgb(0, 0, 255)};

// Views the QByteArray's bytes as unsigned, together with their length; the limits default to the
// walker's own unless a test caps them.
GifWalk walk(const QByteArray &bytes, const GifWalkLimits &limits = {})
{
    return walkGif({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())}, limits);
}

// Frame delays in file order, the short form that most cases compare against.
std::vector<int> delaysOf(const GifWalk &walk)
{
    std::vector<int> delays;
    for (const GifFrameInfo &frame : walk.frames)
        delays.push_back(frame.delayMs);
    return delays;
}

// An image block whose data bytes are given as they stand, so that they can
// hold any byte pattern (the walker never decodes them).
QByteArray imageWithData(const QByteArray &data)
{
    QByteArray block = QByteArray::fromHex("2c 0000 0000 0100 0100 00 02");
    // All the data goes in one sub-block, so its length byte limits the data to 255 bytes; the
    // zero byte appended after it ends the image's data.
    block.append(char(data.size()));
    block.append(data);
    block.append(char(0));
    return block;
}

TEST(GifWalker, FramesCarryTheirGraphicControl)
{
    test::GifWriter gif(40, 30, TwoColours);
    // An application block before the first frame, which the walker must step over.
    gif.application("NETSCAPE2.0", QByteArray::fromHex("010000"));
    const struct {
        int delay;
        int disposal;
        int transparent;
        QRect rect;
        int delayMs;
    } frames[] = {
        {0, 0, -1, {0, 0, 40, 30}, 100},      {1, 1, 1, {3, 4, 5, 6}, 10},          {5, 2, 0, {10, 20, 30, 10}, 50},
        {4000, 3, -1, {39, 29, 1, 1}, 40000}, {65535, 1, -1, {0, 0, 2, 2}, 655350},
    };
    // Delays are in hundredths of a second and come out as milliseconds: 1 gives 10, 5 gives 50
    // and 65535 gives 655350, with no cap; a delay of 0 comes out as 100.
    for (const auto &f : frames)
        gif.graphicControl(f.delay, f.disposal, f.transparent).image(f.rect, 1);
    // An image without a graphic control block of its own.
    gif.image({1, 2, 3, 4}, 0, {qRgb(0, 255, 0), qRgb(0, 0, 0), qRgb(9, 9, 9)}).trailer();

    const GifWalk result = walk(gif.bytes());
    EXPECT_EQ(result.status, GifWalkStatus::Complete);
    EXPECT_EQ(result.screen.width, 40);
    EXPECT_EQ(result.screen.height, 30);
    EXPECT_EQ(result.screen.globalColourCount, 2);
    // 13 bytes of signature and screen descriptor, plus a two-colour global palette at 3 bytes a
    // colour, give 19.
    EXPECT_EQ(result.screen.headerEnd, 13U + 2 * 3);
    // One entry for each image: the five with a graphic control plus the bare one.
    ASSERT_EQ(result.frames.size(), std::size(frames) + 1);
    // Each image's bytes, separator to block terminator, as written.
    for (std::size_t i = 0; i < result.frames.size(); ++i) {
        const GifFrameInfo &got = result.frames[i];
        EXPECT_EQ(gif.bytes().at(qsizetype(got.imageStart)), '\x2c') << i;
        // imageEnd must match the writer's recorded end for the same image.
        EXPECT_EQ(got.imageEnd, std::size_t(gif.imageEnds().at(qsizetype(i)))) << i;
    }
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const GifFrameInfo &got = result.frames[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.delayMs, frames[i].delayMs);
        EXPECT_EQ(QRect(got.left, got.top, got.width, got.height), frames[i].rect);
        EXPECT_EQ(got.disposal, GifDisposal(frames[i].disposal));
        EXPECT_EQ(got.transparentIndex, frames[i].transparent);
        EXPECT_EQ(got.localColourCount, 0);
    }
    const GifFrameInfo &bare = result.frames.back();
    // With no graphic control of its own, the bare image gets the 100 ms default, unspecified
    // disposal and no transparent index, so the previous image's control does not carry over.
    EXPECT_EQ(bare.delayMs, 100);
    EXPECT_EQ(bare.disposal, GifDisposal::Unspecified);
    EXPECT_EQ(bare.transparentIndex, -1);
    // Three local colours are reported as 4, rounded up to a power of two.
    EXPECT_EQ(bare.localColourCount, 4);
    EXPECT_EQ(QRect(bare.left, bare.top, bare.width, bare.height), QRect(1, 2, 3, 4));
}

// Frames are found by the file's structure, not by byte patterns: the bytes
// 00 21 F9 may lie anywhere, and a graphic control block may follow a colour
// table directly.
TEST(GifWalker, FindsFramesByStructureNotByBytePattern)
{
    // Bytes that begin with that pattern; each case hides them where only a walk that follows the
    // structure skips them.
    const QByteArray lookAlike = QByteArray::fromHex("0021f904000a00000000");
    const struct {
        const char *name;
        QByteArray bytes;
        std::vector<int> delays;
    } cases[] = {
        {"marker in a comment",
         test::GifWriter(4, 4, TwoColours)
             .graphicControl(7)
             .image({0, 0, 4, 4}, 0)
             .comment("x" + lookAlike + "y")
             .graphicControl(8)
             .image({0, 0, 4, 4}, 1)
             .trailer()
             .bytes(),
         {70, 80}},
        {"marker in image data",
         test::GifWriter(4, 4, TwoColours)
             .graphicControl(7)
             .raw(imageWithData(lookAlike))
             .graphicControl(8)
             .image({0, 0, 4, 4}, 1)
             .trailer()
             .bytes(),
         {70, 80}},
        {"marker in an application block",
         test::GifWriter(4, 4, TwoColours)
             .application("XMP DataXMP", lookAlike)
             .graphicControl(3)
             .image({0, 0, 4, 4}, 0)
             .trailer()
             .bytes(),
         {30}},
        {"palette ending in a non-zero byte",
         test::GifWriter(4, 4, {qRgb(0, 0, 0), qRgb(0x12, 0x34, 0x56)})
             .graphicControl(2)
             .image({0, 0, 4, 4}, 0)
             .graphicControl(3)
             .image({0, 0, 4, 4}, 1)
             .trailer()
             .bytes(),
         {20, 30}},
        {"no global palette, local ones",
         test::GifWriter(4, 4)
             .graphicControl(2)
             .image({0, 0, 4, 4}, 0, TwoColours)
             .graphicControl(4)
             .image({0, 0, 4, 4}, 1, TwoColours)
             .trailer()
             .bytes(),
         {20, 40}},
        {"a plain text block uses up the graphic control",
         test::GifWriter(4, 4, TwoColours)
             .graphicControl(9)
             .raw(QByteArray::fromHex("2101 0c 000000000400040001010000 0161 00"))
             .image({0, 0, 4, 4}, 0)
             .trailer()
             .bytes(),
         {100}},
        {"the last of two graphic controls counts",
         test::GifWriter(4, 4, TwoColours).graphicControl(9).graphicControl(6).image({0, 0, 4, 4}, 0).trailer().bytes(),
         {60}},
    };
    // A frame found inside a comment, image data or an application block would add a delay and
    // fail the comparison. The plain-text case expects 100 because the text block takes the
    // graphic control of 9 and leaves the image the default, and in the last case a second control
    // replaces the first.
    for (const auto &c : cases) {
        const GifWalk result = walk(c.bytes);
        EXPECT_EQ(result.status, GifWalkStatus::Complete) << c.name;
        EXPECT_EQ(delaysOf(result), c.delays) << c.name;
    }
}

// A file cut anywhere yields exactly the images that end before the cut, and
// says whether the cut fell between blocks or inside one.
TEST(GifWalker, CutFilesKeepTheirWholeFrames)
{
    test::GifWriter gif(6, 5, TwoColours);
    gif.comment("made by a test")
        .graphicControl(1)
        .image({0, 0, 6, 5}, 0)
        .graphicControl(2)
        .image({1, 1, 2, 2}, 1)
        .graphicControl(3)
        .image({0, 0, 6, 5}, 1)
        .trailer();
    const QByteArray whole = gif.bytes();
    const QList<qsizetype> &ends = gif.imageEnds();

    // Walks every prefix, from empty to the whole file, including the cut exactly at the end.
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const GifWalk result = walk(whole.first(cut));
        SCOPED_TRACE(cut);
        std::size_t wholeFrames = 0;
        for (const qsizetype end : ends)
            wholeFrames += end <= cut ? 1 : 0;
        ASSERT_EQ(result.frames.size(), wholeFrames);
        // Below 13 bytes the header and screen descriptor are incomplete, so the status is NotGif;
        // a cut on a block boundary lacks only the trailer; any other cut ends inside a block.
        if (cut < 13)
            EXPECT_EQ(result.status, GifWalkStatus::NotGif);
        else if (cut == whole.size())
            EXPECT_EQ(result.status, GifWalkStatus::Complete);
        else if (gif.blockEnds().contains(cut))
            EXPECT_EQ(result.status, GifWalkStatus::MissingTrailer);
        else
            EXPECT_EQ(result.status, GifWalkStatus::Truncated);
    }
    // A cut just after the third image keeps all three frames, and their delays of 1, 2 and 3
    // hundredths become 10, 20 and 30 ms.
    EXPECT_EQ(delaysOf(walk(whole.first(ends.last()))), (std::vector<int>{10, 20, 30}));
    // Bytes after the trailer are ignored, since the walk ends at the trailer.
    EXPECT_EQ(walk(whole + "trailing bytes").status, GifWalkStatus::Complete);
}

TEST(GifWalker, RefusesWhatIsNoGif)
{
    // Screen-descriptor bytes shared by the cases, so that only the signature or the length
    // differs between them.
    const QByteArray screen = QByteArray::fromHex("0100 0100 00 00 00");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown version", "GIF90a" + screen + ";"},
        {"lower case", "gif89a" + screen + ";"},
        {"png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
        {"screen descriptor cut", QByteArray("GIF89a\x01\x00\x01", 9)},
    };
    for (const auto &c : cases) {
        const GifWalk result = walk(c.bytes);
        // A refused file yields no frames at all.
        EXPECT_EQ(result.status, GifWalkStatus::NotGif) << c.name;
        EXPECT_TRUE(result.frames.empty()) << c.name;
    }
    // The older GIF87a signature is accepted as well.
    EXPECT_EQ(walk("GIF87a" + screen + ";").status, GifWalkStatus::Complete);
}

// Broken blocks stop the walk at the block; the frames before it stay.
TEST(GifWalker, StopsAtBrokenBlocks)
{
    // One complete frame with delay 5 and no trailer, so each case's tail is read right after it.
    const auto oneFrame = [] { return test::GifWriter(4, 4, TwoColours).graphicControl(5).image({0, 0, 4, 4}, 1); };
    const struct {
        const char *name;
        QByteArray tail;
        GifWalkStatus status;
    } cases[] = {
        {"a byte that begins no block", QByteArray::fromHex("00 21f9"), GifWalkStatus::Malformed},
        {"graphic control of the wrong size", QByteArray::fromHex("21f905 0000000000 00"), GifWalkStatus::Malformed},
        {"code size 0", QByteArray::fromHex("2c 0000 0000 0100 0100 00 00 0100 00"), GifWalkStatus::Malformed},
        {"code size 12", QByteArray::fromHex("2c 0000 0000 0100 0100 00 0c 0100 00"), GifWalkStatus::Malformed},
        {"sub-block longer than the file", QByteArray::fromHex("21fe ff 616263"), GifWalkStatus::Truncated},
        {"full local palette missing", QByteArray::fromHex("2c 0000 0000 0100 0100 87 000000"),
         GifWalkStatus::Truncated},
        {"graphic control cut", QByteArray::fromHex("21f904 00"), GifWalkStatus::Truncated},
    };
    // Field values out of range stop the walk as Malformed, while bytes the file lacks stop it as
    // Truncated.
    for (const auto &c : cases) {
        // The frame before the broken tail survives with its 50 ms, whatever the status.
        const GifWalk result = walk(oneFrame().raw(c.tail).bytes());
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(delaysOf(result), std::vector<int>{50}) << c.name;
    }
}

TEST(GifWalker, HostileSizesCostNothing)
{
    // The largest sizes the fields can state are reported, never allocated.
    const GifWalk huge = walk(test::GifWriter(65535, 65535, TwoColours)
                                  .raw(imageWithData("x").replace(5, 4, QByteArray::fromHex("ffffffff")))
                                  .trailer()
                                  .bytes());
    // The descriptor's bytes 5 to 8, overwritten with FF, are its width and height; they and the
    // screen's sizes are reported as 65535, and the walk still completes.
    EXPECT_EQ(huge.status, GifWalkStatus::Complete);
    EXPECT_EQ(huge.screen.width, 65535);
    EXPECT_EQ(huge.screen.height, 65535);
    ASSERT_EQ(huge.frames.size(), 1u);
    EXPECT_EQ(huge.frames[0].width, 65535);
    EXPECT_EQ(huge.frames[0].height, 65535);

    // A global palette of 256 colours declared in a file that holds 3 bytes of it.
    EXPECT_EQ(walk(QByteArray::fromHex("474946383961 0100 0100 87 00 00 000000")).status, GifWalkStatus::Truncated);

    // Five bare images but a limit of three: the walk stops with the first three kept and
    // TooManyFrames as its status.
    test::GifWriter many(2, 2, TwoColours);
    for (int i = 0; i < 5; ++i)
        many.image({0, 0, 2, 2}, 0);
    const GifWalk capped = walk(many.trailer().bytes(), GifWalkLimits{3});
    EXPECT_EQ(capped.status, GifWalkStatus::TooManyFrames);
    EXPECT_EQ(capped.frames.size(), 3u);
}

} // namespace
} // namespace tervolo
