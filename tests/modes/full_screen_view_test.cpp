#include "modes/full_screen_view.h"

#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_preparer.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include "support/gif_writer.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <functional>
#include <vector>

namespace tervolo {
namespace {

const QColor Colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};

QString nameOf(int i) { return QStringLiteral("p%1.bmp").arg(i); }
// Each picture is wider than the one before, so a leftover of a wider one
// shows beside a narrower one.
QSize sizeOf(int i) { return {40 + 10 * i, 30}; }

// The picture of entry i as the view shows it, placed on a canvas of the
// screen's size at the centre that each effect rounds its own way.
QImage pictureOnScreen(int i, QSize screen, int aniMode, const QColor &back)
{
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(back);
    const QPoint at = transitionRestPosition(transitionForMode(aniMode), screen, sizeOf(i));
    for (int y = 0; y < sizeOf(i).height(); ++y)
        for (int x = 0; x < sizeOf(i).width(); ++x)
            canvas.setPixel(at.x() + x, at.y() + y, Colors[i % 5].rgb());
    return canvas;
}

class FullScreenView : public test::ProgramFixture {
protected:
    // The main window on a folder of `count` one-colour pictures, entry
    // `selected` (-1 none) shown at 200%.
    Form1 &onFolder(int count, int selected, int aniMode = 0)
    {
        // A folder of its own for each window, so that cases do not add up.
        const QString dir = folder.filePath(QStringLiteral("f%1/").arg(++m_folders));
        QDir().mkpath(dir);
        for (int i = 0; i < count; ++i)
            test::writePicture(dir + nameOf(i), sizeOf(i), Colors[i % 5]);
        Form1 &form = startMainWindow();
        SharedState &shared = program->shared();
        shared.switches.ControlLessSwitch = 1;
        shared.switches.AniMode = qint16(aniMode);
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        if (selected >= 0) {
            form.File1().setListIndex(selected);
            form.document().setZoomLevel(3);
            form.Select_sub();
        }
        return form;
    }

    // The Full screen command's view.
    static Form6 &open(Form1 &form)
    {
        form.commands().run(MenuItem::Mfull);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<Form6 *>(window); view && view->isVisible())
                return *view;
        }
        throw std::runtime_error("no full-screen view");
    }

    // The entry whose colour stands at the centre of the view; -1 for none.
    static int shownEntry(const Form6 &view)
    {
        const QImage &canvas = view.canvas();
        const QRgb centre = canvas.pixel(canvas.width() / 2, canvas.height() / 2);
        for (int i = 0; i < 5; ++i) {
            if (centre == Colors[i].rgb())
                return i;
        }
        return -1;
    }

    static void runEffectToEnd(Form6 &view)
    {
        for (int tick = 0; view.effect().isRunning() && tick < 10000; ++tick)
            view.Timer2_Timer();
    }

    QString shownPath(int i) const { return folder.filePath(QStringLiteral("f%1/").arg(m_folders)) + nameOf(i); }

private:
    int m_folders = 0;
};

// The effects in real time take seconds.
class SlowFullScreenView : public FullScreenView {};

TEST_F(FullScreenView, SpaceAndBackspaceStepWithoutWrapAndOtherKeysDoNothing)
{
    const struct {
        const char *what;
        int count;
        int selected;
        std::vector<Qt::Key> keys;
        int index;
    } cases[] = {
        {"Space at the last entry", 3, 2, {Qt::Key_Space}, 2},
        {"Backspace at the first entry", 3, 0, {Qt::Key_Backspace}, 0},
        {"there and back", 3, 0, {Qt::Key_Space, Qt::Key_Space, Qt::Key_Backspace}, 1},
        {"Escape, Enter and a letter", 3, 1, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A, Qt::Key_Pause}, 1},
        {"an empty folder", 0, -1, {Qt::Key_Space, Qt::Key_Backspace}, -1},
        {"nothing shown in the main window: blank until Space", 3, -1, {Qt::Key_Space}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = onFolder(c.count, c.selected);
        Form6 &view = open(form);
        EXPECT_EQ(view.geometry(), form.screen()->geometry());
        EXPECT_EQ(shownEntry(view), c.selected);
        for (Qt::Key key : c.keys)
            QTest::keyClick(&view, key);
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(view.list().index(), c.index);
        EXPECT_EQ(shownEntry(view), c.index);
        view.close();
        program.reset();
    }
}

TEST_F(FullScreenView, AHeldSpaceStepsOnce)
{
    Form1 &form = onFolder(4, 0);
    Form6 &view = open(form);
    QTest::keyPress(&view, Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&view, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&view, &press);
    }
    EXPECT_EQ(view.list().index(), 0) << "nothing before the key is let go";
    QTest::keyRelease(&view, Qt::Key_Space);
    EXPECT_EQ(view.list().index(), 1);
    EXPECT_EQ(shownEntry(view), 1);
}

// The view's steps take the pictures prepared while the one before was on
// show: going on and back decodes only the picture after the next.
TEST_F(FullScreenView, StepsTakeThePicturesPreparedBesideTheOneOnShow)
{
    Form1 &form = onFolder(4, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.neighboursPending(); }));
    Form6 &view = open(form);
    form.preparedPictures().waitUntilIdle();
    const int decodes = picturesDecoded();
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(shownEntry(view), 1);
    form.preparedPictures().waitUntilIdle();
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(shownEntry(view), 0);
    form.preparedPictures().waitUntilIdle();
    EXPECT_EQ(picturesDecoded() - decodes, 1);
    view.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.neighboursPending(); }));
    form.preparedPictures().waitUntilIdle();
    EXPECT_EQ(form.preparedPictures().held(), 1) << "the main window's own, prepared again";
}

TEST_F(FullScreenView, F2OrAClickClosesAndTheMainWindowShowsTheLastPictureAtItsZoom)
{
    const struct {
        const char *what;
        std::function<void(Form6 &)> act;
        bool closes;
    } cases[] = {
        {"F2", [](Form6 &v) { QTest::keyClick(&v, Qt::Key_F2); }, true},
        {"a click",
         [](Form6 &v) {
             QTest::mouseClick(&v, Qt::LeftButton, {}, {10, 10});
         },
         true},
        {"a right click",
         [](Form6 &v) {
             QTest::mouseClick(&v, Qt::RightButton, {}, {900, 700});
         },
         true},
        {"Escape", [](Form6 &v) { QTest::keyClick(&v, Qt::Key_Escape); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = onFolder(3, 0, 1);
        Form6 &view = open(form);
        QTest::keyClick(&view, Qt::Key_Space);
        ASSERT_TRUE(view.effect().isRunning()) << "closed in the middle of a wipe";
        c.act(view);
        EXPECT_EQ(view.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_FALSE(view.Timer1().isEnabled());
            EXPECT_FALSE(view.Timer2().isEnabled());
            EXPECT_FALSE(view.effect().isRunning());
            EXPECT_EQ(form.File1().ListIndex(), 1);
            EXPECT_EQ(form.Caption(), shownPath(1));
            EXPECT_EQ(form.ZoomLevel(), 3);
            EXPECT_EQ(program->shared().KeepZoomOnce, 0);
            // Nothing draws on a closed view.
            const QImage canvas = view.canvas();
            QTest::qWait(30);
            EXPECT_EQ(view.canvas(), canvas);
        } else {
            EXPECT_EQ(form.File1().ListIndex(), 0);
        }
        view.close();
        program.reset();
    }
}

// A main window that showed nothing has no zoom to keep: the picture the
// view hands back is drawn fitted, not left out under its name.
TEST_F(FullScreenView, ClosingOverAMainWindowThatShowedNothingDrawsThePictureFitted)
{
    Form1 &form = onFolder(3, -1);
    ASSERT_EQ(form.ZoomLevel(), 0);
    Form6 &view = open(form);
    QTest::keyClick(&view, Qt::Key_Space);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_FALSE(view.isVisible());
    EXPECT_EQ(form.Caption(), shownPath(0));
    EXPECT_EQ(form.ZoomLevel(), 4);
    EXPECT_EQ(form.StatusBar1().panelText(5), QStringLiteral("100%"));
    const QImage &canvas = form.surface().canvas();
    int drawn = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            drawn += canvas.pixel(x, y) == Colors[0].rgb() ? 1 : 0;
    EXPECT_EQ(drawn, sizeOf(0).width() * sizeOf(0).height()) << "the whole picture, at its size";
}

TEST_F(FullScreenView, OnClosingTheMainListSelectsTheExactNameAsTheFolderHoldsItNow)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> change;
        int index; // in the main list after closing; -1 none
    } cases[] = {
        {"unchanged", [](const QString &) {}, 2},
        {"a file added before it",
         [](const QString &dir) {
             test::writePicture(dir + QStringLiteral("p0a.bmp"), {8, 8}, Qt::white);
         },
         3},
        {"a longer name beginning with it",
         [](const QString &dir) {
             test::writePicture(dir + QStringLiteral("p2.bmp.bmp"), {8, 8}, Qt::white);
         },
         2},
        {"its file deleted", [](const QString &dir) { QFile::remove(dir + nameOf(2)); }, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = onFolder(3, 1);
        Form6 &view = open(form);
        QTest::keyClick(&view, Qt::Key_Space);
        c.change(form.CurrentFolder());
        view.close();
        EXPECT_EQ(form.File1().ListIndex(), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(form.File1().FileName(), nameOf(2));
            EXPECT_EQ(form.Caption(), shownPath(2));
        }
        EXPECT_EQ(form.ZoomLevel(), 3);
        program.reset();
    }
}

TEST_F(FullScreenView, TheMainWindowsClosingClosesTheViewWithoutHandingAnythingBack)
{
    Form1 &form = onFolder(3, 0);
    Form6 &view = open(form);
    QTest::keyClick(&view, Qt::Key_Space);
    QTest::keyClick(&view, Qt::Key_Pause);
    const int loads = form.loadCount();
    form.close();
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.Timer1().isEnabled());
    EXPECT_EQ(form.loadCount(), loads) << "nothing loaded into a closing window";
    EXPECT_FALSE(form.slideShowRunning());
}

TEST_F(FullScreenView, TakesOverTheSlideShowAndHandsBackTheOneRunningAtTheEnd)
{
    const struct {
        bool mainRunning;
        bool pause;
        bool viewRuns;
    } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
        {false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "main show " << c.mainRunning << ", Pause " << c.pause);
        Form1 &form = onFolder(3, 0);
        form.Timer1().setInterval(1234);
        if (c.mainRunning)
            form.MTrun_Click();
        ASSERT_EQ(form.slideShowRunning(), c.mainRunning);
        Form6 &view = open(form);
        EXPECT_FALSE(form.slideShowRunning()) << "one show at a time";
        if (c.pause)
            QTest::keyClick(&view, Qt::Key_Pause);
        EXPECT_EQ(view.SlideOn(), c.viewRuns);
        EXPECT_EQ(view.Timer1().isEnabled(), c.viewRuns);
        EXPECT_EQ(view.Timer1().interval(), 1234);
        view.close();
        EXPECT_FALSE(view.SlideOn());
        EXPECT_EQ(form.slideShowRunning(), c.viewRuns);
        EXPECT_EQ(form.commands().buttonValue(ToolbarButton::SlideShow), c.viewRuns ? 1 : 0);
        program.reset();
    }
}

TEST_F(FullScreenView, TheSlideShowGoesRoundWaitsForEachWipeAndPassesUnreadableFiles)
{
    Form1 &form = onFolder(3, 0, 1);
    test::writeFile(shownPath(1), "not a picture");
    Form6 &view = open(form);
    runEffectToEnd(view);
    QTest::keyClick(&view, Qt::Key_Pause);
    ASSERT_TRUE(view.Timer1().isEnabled());

    view.Timer1_Timer();
    EXPECT_EQ(view.list().index(), 1);
    EXPECT_EQ(shownEntry(view), -1) << "blank, without a message";
    EXPECT_TRUE(view.Timer1().isEnabled()) << "the show goes on";

    view.Timer1_Timer();
    EXPECT_EQ(view.list().index(), 2);
    EXPECT_TRUE(view.effect().isRunning());
    EXPECT_FALSE(view.Timer1().isEnabled()) << "no step inside a wipe";
    runEffectToEnd(view);
    EXPECT_TRUE(view.Timer1().isEnabled());
    EXPECT_FALSE(view.Timer2().isEnabled());
    EXPECT_EQ(shownEntry(view), 2);

    view.Timer1_Timer();
    EXPECT_EQ(view.list().index(), 0) << "round to the first";
}

TEST_F(FullScreenView, ANewPictureCancelsTheRunningEffect)
{
    for (int mode : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        Form1 &form = onFolder(3, 1, mode);
        Form6 &view = open(form);
        for (int tick = 0; tick < 10; ++tick)
            view.Timer2_Timer();
        QTest::keyClick(&view, Qt::Key_Backspace);
        runEffectToEnd(view);
        EXPECT_EQ(view.canvas(), pictureOnScreen(0, view.size(), mode, form.surface().backColor()))
            << "only the new picture, at its place";
        view.close();
        program.reset();
    }
}

// The 5 ms timer carries each effect from its first step to the picture at
// rest, and the window shows what the effect has painted so far.
TEST_F(SlowFullScreenView, EveryTransitionRunsOnItsTimerToThePictureAtRest)
{
    for (int mode : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(mode);
        Form1 &form = onFolder(2, 1, mode);
        Form6 &view = open(form);
        const QImage final = pictureOnScreen(1, view.size(), mode, form.surface().backColor());
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), view.canvas());
        EXPECT_EQ(view.effect().isRunning(), mode != 0);
        EXPECT_EQ(view.canvas() == final, mode == 0) << "under way after the first step";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view.Timer2().isEnabled(); }, 5000));
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), final);
        view.close();
        program.reset();
    }
}

// A camera-sized picture, larger than the screen, keeps the pace of its part
// on the screen: wipes start at the screen's edge, Box out ends once its
// square has passed the screen's larger side. The clock is the test's: a
// timer that comes late runs the ticks it missed, so the picture stands
// complete, and the effect ends, at the same time on the clock (at the late
// timer's next call).
TEST_F(FullScreenView, APictureLargerThanTheScreenKeepsThePaceOfItsPartOnTheScreen)
{
    const QString dir = folder.filePath(QStringLiteral("large/"));
    QDir().mkpath(dir);
    const QSize size(3000, 3000);
    test::writePicture(dir + QStringLiteral("photo.bmp"), size, Qt::red);
    const struct {
        int mode;
        int completeTick; // the tick after which the picture stands complete
        int lastTick;     // the tick after which the effect ends
    } cases[] = {
        {1, 201, 402}, // 800 rows on the screen: complete at position 400, ends past 800
        {2, 321, 642}, // 1280 columns
        // From -3000 to the rest at -1100, 4 steps a tick; one colour, it
        // fills the screen once its far edge has come 800 rows in.
        {3, 201, 476},
        {4, 321, 536}, // from -3000 to -860, the screen full after 1280 columns
        {5, 129, 258}, // covers the screen at half side 640, ends past 1280
    };
    for (const auto &c : cases) {
        for (const qint64 timerMs : {5, 35}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", timer every " << timerMs << " ms");
            Form1 &form = startMainWindow();
            program->shared().switches.ControlLessSwitch = 1;
            program->shared().switches.AniMode = qint16(c.mode);
            form.document().setCurrentFolder(dir);
            form.File1().setPath(dir);
            form.File1().setListIndex(0);
            form.Select_sub();
            Form6 &view = open(form);
            ASSERT_EQ(view.canvas().size(), QSize(1280, 800));
            qint64 now = 0;
            view.setEffectClock([&now] { return now; });
            view.Form_Activate(); // the picture again, on the test's clock
            QImage final(view.canvas().size(), QImage::Format_RGB32);
            final.fill(form.surface().backColor());
            QPainter(&final).fillRect(
                QRect(transitionRestPosition(transitionForMode(c.mode), final.size(), size), size), Qt::red);
            const auto callOf = [&](int tick) {
                const qint64 due = qint64(TransitionEffect::TickIntervalMs) * (tick - 1);
                return (due + timerMs - 1) / timerMs * timerMs;
            };
            qint64 completeAt = -1;
            while (view.Timer2().isEnabled() && now < 60000) {
                now += timerMs;
                view.Timer2_Timer();
                if (completeAt < 0 && view.canvas() == final)
                    completeAt = now;
            }
            EXPECT_EQ(completeAt, callOf(c.completeTick));
            EXPECT_EQ(now, callOf(c.lastTick));
            view.close();
            program.reset();
        }
    }
}

TEST_F(FullScreenView, StopsTheAnimationAndClearsTheMainWindowOnlyWhenGifsPlay)
{
    // An animated GIF on show: with the switch on it plays, and the view
    // stops it and clears the main window; with it off nothing plays and the
    // main window keeps its picture.
    const QByteArray gif = test::GifWriter(40, 30, {qRgb(255, 0, 0), qRgb(0, 0, 255)})
                               .graphicControl(50)
                               .image(QRect(0, 0, 40, 30), 0)
                               .graphicControl(50)
                               .image(QRect(0, 0, 40, 30), 1)
                               .trailer()
                               .bytes();
    for (int gifSwitch : {0, 1}) {
        SCOPED_TRACE(gifSwitch);
        Form1 &form = onFolder(2, -1);
        program->shared().switches.AnimateGifSwitch = qint16(gifSwitch);
        const QString dir = form.File1().Path();
        test::writeFile(QDir(dir).filePath(QStringLiteral("moving.gif")), gif);
        form.File1().Refresh();
        form.File1().setListIndex(0); // moving.gif sorts first
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Caption().endsWith(QStringLiteral("moving.gif")); }, 10000));
        ASSERT_EQ(form.Timer3().isEnabled(), gifSwitch == 1);
        const QImage before = form.surface().canvas();
        Form6 &view = open(form);
        EXPECT_FALSE(form.Timer3().isEnabled());
        QImage cleared(before.size(), before.format());
        cleared.fill(form.surface().backColor());
        EXPECT_EQ(form.surface().canvas() == cleared, gifSwitch == 1);
        view.close();
        program.reset();
    }
}

} // namespace
} // namespace tervolo
