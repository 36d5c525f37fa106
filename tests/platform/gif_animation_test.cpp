#include "platform/picture/gif_animation.h"
#include "platform/picture/gif_sequencer.h"
#include "platform/picture/picture_loader.h"

#include "support/gif_writer.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);
const QList<QRgb> Palette = {Red.rgb(), Green.rgb(), Blue.rgb(), White.rgb()};

// An 8 x 6 red screen; green and blue patches with every kind of disposal.
test::GifWriter patchedAnimation()
{
    return test::GifWriter(8, 6, Palette)
        .application("NETSCAPE2.0", QByteArray::fromHex("010000"))
        .graphicControl(10, 1)
        .image({0, 0, 8, 6}, 0)
        .graphicControl(5, 2)
        .image({2, 1, 3, 2}, 1) // cleared to the background after showing
        .graphicControl(4000, 3)
        .image({4, 3, 2, 2}, 2) // undone after showing
        .graphicControl(0, 1)
        .image({0, 0, 1, 1}, 3)
        .trailer();
}

// Frame k (k >= 1) adds a green dot at (k, 0) to a red screen and keeps it.
QByteArray dotsAnimation(int frames, const QSize &screen)
{
    test::GifWriter gif(screen.width(), screen.height(), Palette);
    gif.graphicControl(1, 1).image(QRect(QPoint(0, 0), screen), 0);
    for (int k = 1; k < frames; ++k)
        gif.graphicControl(1, 1).image({k, 0, 1, 1}, 1);
    return gif.trailer().bytes();
}

TEST(GifSequencer, ThreeFramesLoopFromTheFirst)
{
    GifSequencer playback;
    using Step = GifSequencer::Step;
    EXPECT_EQ(playback.start({100, 50, 40000}), (Step{0, 100}));
    const Step expected[] = {{1, 50}, {2, 40000}, {0, 100}, {1, 50}, {2, 40000}, {0, 100}};
    for (const Step &step : expected)
        EXPECT_EQ(playback.tick(), step);

    // A new load stops the old animation; the next one starts at its first frame.
    playback.stop();
    EXPECT_FALSE(playback.isRunning());
    EXPECT_EQ(playback.tick(), std::nullopt);
    EXPECT_EQ(playback.start({30, 20}), (Step{0, 30}));
    EXPECT_EQ(playback.tick(), (Step{1, 20}));
    EXPECT_EQ(playback.start({70, 80, 90}), (Step{0, 70}));
    EXPECT_EQ(playback.tick(), (Step{1, 80}));

    // A single frame has nothing to play.
    EXPECT_EQ(playback.start({100}), std::nullopt);
    EXPECT_EQ(playback.tick(), std::nullopt);
}

TEST(GifAnimation, FramesAreCompositedOverTheWholeScreen)
{
    const QByteArray bytes = patchedAnimation().bytes();
    const auto animation = GifAnimation::fromBytes(bytes);
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->frameCount(), 4);
    EXPECT_EQ(animation->delays(), (QList<int>{100, 50, 40000, 100}));
    EXPECT_EQ(animation->info(2).left, 4);
    EXPECT_EQ(animation->info(2).disposal, GifDisposal::Previous);
    // Frames are as large as the picture the loader shows, so they are drawn
    // where it is drawn, at the same scale.
    EXPECT_EQ(animation->screenSize(), LoadPictureFromBytes(bytes).size());

    const struct {
        int frame;
        QPoint at;
        QColor colour;
    } pixels[] = {
        {0, {0, 0}, Red},   {0, {7, 5}, Red}, {1, {2, 1}, Green}, {1, {4, 2}, Green}, {1, {1, 1}, Red},
        {1, {5, 2}, Red},   {2, {2, 1}, Red}, {2, {4, 3}, Blue},  {2, {5, 4}, Blue},  {2, {3, 3}, Red},
        {3, {0, 0}, White}, {3, {4, 3}, Red}, {3, {2, 1}, Red},
    };
    // Forwards, then backwards without any frame held, so that the decoder
    // has to start again for every earlier frame.
    const auto unheld = GifAnimation::fromBytes(bytes, 0);
    ASSERT_TRUE(unheld);
    const auto check = [](GifAnimation &from, const auto &p) {
        const QImage image = from.frame(p.frame);
        ASSERT_EQ(image.size(), QSize(8, 6));
        EXPECT_EQ(image.pixelColor(p.at), p.colour) << p.frame << " at " << p.at.x() << "," << p.at.y();
    };
    for (const auto &p : pixels)
        check(*animation, p);
    for (auto p = std::rbegin(pixels); p != std::rend(pixels); ++p)
        check(*unheld, *p);
    EXPECT_EQ(unheld->heldBytes(), 0);
    EXPECT_TRUE(animation->frame(4).isNull());
    EXPECT_TRUE(animation->frame(-1).isNull());
}

// Whatever the budget, every frame comes out right in any order, and no more
// frames are held than the budget pays for.
TEST(GifAnimation, HoldsFramesWithinItsBudget)
{
    const int count = 40;
    const QSize screen(64, 32);
    const QByteArray bytes = dotsAnimation(count, screen);
    const qint64 frameBytes = qint64(screen.width()) * screen.height() * 4;
    const qint64 budgets[] = {0, frameBytes * 5 + 7, DefaultGifFrameBudget};
    const int order[] = {0, 1, 2, 39, 3, 38, 20, 0, 21, 19, 5, 39};
    for (const qint64 budget : budgets) {
        const auto animation = GifAnimation::fromBytes(bytes, budget);
        ASSERT_TRUE(animation);
        ASSERT_EQ(animation->frameCount(), count);
        for (int round = 0; round < 2; ++round) {
            for (const int k : order) {
                const QImage image = animation->frame(k);
                ASSERT_FALSE(image.isNull()) << budget << " frame " << k;
                EXPECT_EQ(image.pixelColor(k, 0), k == 0 ? Red : Green) << budget << " frame " << k;
                EXPECT_EQ(image.pixelColor(k + 1, 0), Red) << budget << " frame " << k;
                EXPECT_LE(animation->heldBytes(), budget);
            }
        }
        if (budget == DefaultGifFrameBudget)
            EXPECT_EQ(animation->heldBytes(), frameBytes * count);
        else
            EXPECT_EQ(animation->heldBytes(), frameBytes * (budget / frameBytes));
    }
}

// Image data that the decoder rejects gives no frame from there on, and the
// frames before it stay right.
TEST(GifAnimation, BrokenImageDataGivesNullFrames)
{
    const QByteArray garbage = QByteArray::fromHex("2c 0000 0000 0400 0400 00 02 06 ffffffffffff 00");
    const QByteArray bytes = test::GifWriter(4, 4, Palette)
                                 .graphicControl(5)
                                 .image({0, 0, 4, 4}, 2)
                                 .graphicControl(5)
                                 .raw(garbage)
                                 .graphicControl(5)
                                 .image({0, 0, 4, 4}, 1)
                                 .trailer()
                                 .bytes();
    const auto animation = GifAnimation::fromBytes(bytes, 0);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->frameCount(), 3);
    for (const int k : {0, 1, 2, 0, 2, 1, 0}) {
        const QImage image = animation->frame(k);
        if (k == 0)
            EXPECT_EQ(image.pixelColor(1, 1), Blue);
        else
            EXPECT_TRUE(image.isNull()) << k;
    }
}

TEST(GifAnimation, OnlyAnimatedGifsPlayWithTheSwitchOn)
{
    const test::GifWriter writer = patchedAnimation();
    const QByteArray animated = writer.bytes();
    const QByteArray oneFrame =
        test::GifWriter(4, 4, Palette).graphicControl(5).image({0, 0, 4, 4}, 1).trailer().bytes();
    // The largest screen the fields can state, far beyond what the loader accepts.
    const QByteArray hugeScreen =
        test::GifWriter(65535, 65535, Palette).image({0, 0, 1, 1}, 0).image({0, 0, 1, 1}, 1).trailer().bytes();
    const struct {
        const char *name;
        int animateSwitch;
        QByteArray bytes;
        int frames; // 0: no animation
    } cases[] = {
        {"animated", 1, animated, 4},
        {"switch off", 0, animated, 0},
        {"switch at another value", 2, animated, 0},
        {"still gif", 1, test::tinyGif(), 0},
        {"one frame with a graphic control", 1, oneFrame, 0},
        {"bmp", 1, test::pictureBytes("bmp", {4, 4}, Qt::red), 0},
        {"empty", 1, {}, 0},
        {"screen too large", 1, hugeScreen, 0},
        {"trailer missing", 1, animated.chopped(1), 4},
        {"cut inside the third frame", 1, animated.first(writer.imageEnds()[1] + 12), 2},
    };
    for (const auto &c : cases) {
        const auto animation = openGifAnimation(c.animateSwitch, c.bytes);
        EXPECT_EQ(animation ? animation->frameCount() : 0, c.frames) << c.name;
    }

    QTemporaryDir dir;
    const QString gifNamedBmp = dir.filePath(QStringLiteral("moving.bmp"));
    test::writeFile(gifNamedBmp, animated);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gif")));
    EXPECT_TRUE(openGifAnimationFile(1, gifNamedBmp));
    EXPECT_FALSE(openGifAnimationFile(0, gifNamedBmp));
    EXPECT_FALSE(openGifAnimationFile(1, dir.filePath(QStringLiteral("missing.gif"))));
    EXPECT_FALSE(openGifAnimationFile(1, dir.filePath(QStringLiteral("folder.gif"))));
}

} // namespace
} // namespace tervolo
