#include "viewer/main_window.h"

#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/gif_playback.h"
#include "viewer/placement.h"

#include "support/gif_writer.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

namespace tervolo {
namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);
const QList<QRgb> Palette = {Red.rgb(), Green.rgb(), Blue.rgb(), QColor(Qt::white).rgb()};

const QSize Screen(1200, 600);
const QRect GreenPatch(400, 200, 100, 60);
const QRect BluePatch(800, 100, 100, 60);

// A red screen with transparency; frame 1 adds a green patch that is cleared
// to transparent after it showed, frame 2 a blue one. Delays 1 s, 3 s and the
// longest a GIF states, 655.35 s.
QByteArray patchAnimation()
{
    return test::GifWriter(Screen.width(), Screen.height(), Palette)
        .graphicControl(100, 0, 3)
        .image(QRect(QPoint(0, 0), Screen), 0)
        .graphicControl(300, 2, 3)
        .image(GreenPatch, 1)
        .graphicControl(65535)
        .image(BluePatch, 2)
        .trailer()
        .bytes();
}

class GifPlaying : public test::ProgramFixture {
protected:
    // The main window on a folder of the given files, the switch as given,
    // the first file shown through the list.
    Form1 &showing(const QList<std::pair<QString, QByteArray>> &files, int animateSwitch = 1,
                   const QString &dir = QString())
    {
        const QString path = dir.isEmpty() ? folder.path() : dir;
        for (const auto &[name, bytes] : files)
            test::writeFile(path + QLatin1Char('/') + name, bytes);
        Form1 &form = startMainWindow();
        program->shared().switches.AnimateGifSwitch = animateSwitch;
        form.document().setCurrentFolder(path + QLatin1Char('/'));
        form.File1().setPath(path);
        form.File1().setListIndex(0);
        return form;
    }
    static void tick(Form1 &form) { Q_EMIT form.Timer3().timeout(); }
    // The colour on screen at a point of the picture, as it is placed now.
    static QColor seenAt(Form1 &form, const QPoint &inPicture)
    {
        const auto placement = placePicture(form.ZoomLevel(), QSizeF(form.Picture2().size()),
                                            ViewGeometry{QSizeF(form.surface().size()), 129, 28, 22});
        const QPointF at = QPointF(placement->whole.topLeft()) + QPointF(inPicture) * placement->displayScale;
        return form.surface().grab().toImage().pixelColor(at.toPoint());
    }
};

TEST_F(GifPlaying, ThreeFramesLoopEachForItsOwnDelay)
{
    Form1 &form = showing({{QStringLiteral("a.gif"), patchAnimation()}});
    GifPlayback &gif = form.gifPlayback();
    ASSERT_TRUE(gif.playing());
    EXPECT_EQ(gif.frameIndex(), 0);
    EXPECT_TRUE(form.Timer3().isTicking());
    EXPECT_EQ(form.Timer3().interval(), 1000);
    const struct {
        int frame;
        int interval;
    } steps[] = {{1, 3000}, {2, 655350}, {0, 1000}, {1, 3000}, {2, 655350}, {0, 1000}};
    for (const auto &step : steps) {
        tick(form);
        EXPECT_EQ(gif.frameIndex(), step.frame);
        EXPECT_EQ(form.Timer3().interval(), step.interval);
        EXPECT_TRUE(form.Timer3().isTicking());
        const QPoint green = GreenPatch.center();
        const QPoint blue = BluePatch.center();
        EXPECT_EQ(seenAt(form, green), step.frame == 1 ? Green : step.frame == 2 ? Black : Red) << step.frame;
        EXPECT_EQ(seenAt(form, blue), step.frame == 2 ? Blue : Red) << step.frame;
    }
}

// A light-blue screen, then a red, a green and a blue square at three places,
// each in colours of its own and restored to the light-blue background after
// it showed: one square at a time, loop after loop. Qt's reader leaves such
// squares standing.
TEST_F(GifPlaying, EachFrameReplacesTheOneBeforeWhollyOnTheWindow)
{
    const QColor LightBlue(173, 216, 230);
    const QRect squares[] = {{20, 20, 40, 40}, {80, 80, 40, 40}, {140, 140, 40, 40}};
    const QColor colours[] = {Red, Green, Blue};
    test::GifWriter gif(200, 200, {LightBlue.rgb(), Black.rgb()});
    gif.graphicControl(40, 2).image(QRect(0, 0, 200, 200), 0);
    for (int i = 0; i < 3; ++i)
        gif.graphicControl(40, 2).image(squares[i], 0, {colours[i].rgb(), Black.rgb()});
    Form1 &form = showing({{QStringLiteral("squares.gif"), gif.trailer().bytes()}});
    ASSERT_TRUE(form.gifPlayback().playing());
    for (int step = 0; step < 8; ++step) {
        tick(form);
        const int frame = form.gifPlayback().frameIndex();
        for (int i = 0; i < 3; ++i) {
            const QColor expected = frame == i + 1 ? colours[i] : LightBlue;
            EXPECT_EQ(seenAt(form, squares[i].center()), expected) << "frame " << frame << " square " << i;
        }
    }
}

TEST_F(GifPlaying, FramesLandOnThePictureAtHalfSizeWhenFittedAndAfterADrag)
{
    Form1 &form = showing({{QStringLiteral("a.gif"), patchAnimation()}});
    ASSERT_EQ(form.ZoomLevel(), 4);
    ASSERT_GT(form.FitRatio(), 1.5) << "the picture is shrunk to fit";
    const QPoint inside = GreenPatch.topLeft() + QPoint(6, 6);
    const QPoint outside = GreenPatch.topLeft() - QPoint(6, 6);
    tick(form);
    EXPECT_EQ(seenAt(form, inside), Green);
    EXPECT_EQ(seenAt(form, outside), Red);

    form.Vlist_Click();
    form.Zless_Click();
    ASSERT_EQ(form.ZoomLevel(), 2);
    tick(form);
    tick(form);
    tick(form); // frame 1 again, at the new level
    EXPECT_EQ(seenAt(form, inside), Green);
    EXPECT_EQ(seenAt(form, outside), Red);
    EXPECT_EQ(seenAt(form, GreenPatch.bottomRight() - QPoint(4, 4)), Green);
    EXPECT_EQ(seenAt(form, GreenPatch.bottomRight() + QPoint(6, 6)), Red);

    // Dragged 40 right and 10 up: the next frame goes where the picture went.
    QTest::mousePress(&form.Image2(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&form.Image2(), Qt::LeftButton, {}, QPoint(50, 0));
    tick(form);
    tick(form);
    tick(form);
    const QImage shown = form.surface().grab().toImage();
    const QPointF corner = form.Image2().frameRect().topLeft() + QPointF(3, 3);
    EXPECT_EQ(shown.pixelColor((corner + QPointF(inside) / 2).toPoint()), Green);
    EXPECT_EQ(shown.pixelColor((corner + QPointF(outside) / 2).toPoint()), Red);
}

TEST_F(GifPlaying, OnlyAnAnimatedGifPlaysAndOnlyWithTheSwitchOn)
{
    const struct {
        const char *name;
        int animateSwitch;
        QByteArray bytes;
        bool plays;
    } cases[] = {
        {"a.gif", 1, patchAnimation(), true},
        {"a.gif", 0, patchAnimation(), false},
        {"still.gif", 1, test::tinyGif(), false},
        {"a.bmp", 1, test::pictureBytes("bmp", {8, 8}, Qt::red), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " switch " << c.animateSwitch);
        QTemporaryDir dir;
        Form1 &form = showing({{QString::fromLatin1(c.name), c.bytes}}, c.animateSwitch, dir.path());
        ASSERT_FALSE(form.Picture2().isEmpty());
        EXPECT_EQ(form.gifPlayback().playing(), c.plays);
        EXPECT_EQ(form.Timer3().isTicking(), c.plays);
        program.reset();
    }
}

TEST_F(GifPlaying, EveryLoadStopsThePlaybackOfThePictureBefore)
{
    const QByteArray animation = patchAnimation();
    Form1 &form = showing({{QStringLiteral("a.gif"), animation},
                           {QStringLiteral("b.gif"), animation},
                           {QStringLiteral("c.jpg"), QByteArray("no picture")},
                           {QStringLiteral("d.bmp"), test::pictureBytes("bmp", {8, 8}, Qt::blue)}});
    GifPlayback &gif = form.gifPlayback();
    tick(form);
    ASSERT_EQ(gif.frameIndex(), 1);

    // Another animation starts at its first frame.
    form.File1().setListIndex(1);
    EXPECT_EQ(gif.frameIndex(), 0);
    EXPECT_EQ(form.Timer3().interval(), 1000);
    EXPECT_TRUE(form.Timer3().isTicking());

    // A load that fails, and one of a still picture, leave nothing playing;
    // a tick that was due draws nothing over what the load left.
    for (const int index : {2, 3}) {
        form.File1().setListIndex(index);
        EXPECT_FALSE(gif.playing()) << index;
        EXPECT_FALSE(form.Timer3().isTicking()) << index;
        const QImage before = form.surface().canvas();
        tick(form);
        EXPECT_EQ(form.surface().canvas(), before) << index;
    }

    // The reload road stops and starts it too.
    {
        const QSignalBlocker quiet(&form.File1());
        form.File1().setListIndex(0);
    }
    form.Pic_sub();
    EXPECT_TRUE(gif.playing());
    tick(form);
    form.Pic_sub();
    EXPECT_EQ(gif.frameIndex(), 0);

    // Stopped before a container is decoded, which may ask for a password;
    // its decoded bytes play.
    std::optional<bool> playingWhileDecoding;
    form.setContainerDecoder([&](const QString &) {
        playingWhileDecoding = gif.playing();
        return std::optional<QByteArray>(animation);
    });
    form.document().setKyvMode(true);
    form.Pic_sub();
    EXPECT_EQ(playingWhileDecoding, false);
    EXPECT_TRUE(gif.playing());
}

} // namespace
} // namespace tervolo
