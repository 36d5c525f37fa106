/*
 * Tests the Options dialog, Form11, opened modally from the main window's menu command with
 * whenModal driving it. OK must pass every setting to the running program: the startup switches,
 * the slide timer, the background colour drawn at once, a desktop shortcut and the program icon.
 * Cancel, Esc and the close box must change none of them. Two further tests check that a cancelled
 * colour chooser keeps the colour, and that the chooser waits until the animated rectangle has
 * landed, with the test controlling the animation's clock.
 */
#include "filetools/options_dialog.h"
#include "filetools/program_icons.h"

#include "platform/forms/animated_rectangle.h"
#include "platform/forms/form_timer.h"
#include "platform/shell/desktop_shortcut.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/main_window.h"

#include "modal_window.h"
#include "support/fixed_border.h"
#include "support/program_fixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace tervolo {
namespace {

// The colour the scripted colour chooser returns.
const QColor chosen(0x10, 0x20, 0x30);

class OptionsDialog : public test::ProgramFixture {
protected:
    // The main window on a red picture (and a second one to step to).
    Form1 &showPicture()
    {
        // Two pictures, so the slide show has a next picture to step to.
        folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
        Form1 &form = startMainWindow({picturePath(QStringLiteral("a.bmp"))});
        form.Form_Activate();
        return form;
    }
    void runOptions(Form1 &form, std::function<void(Form11 &)> act)
    {
        // Set up before the command runs, because the command blocks in the dialog's exec until
        // the dialog closes.
        test::whenModal<Form11>(std::move(act));
        form.commands().run(MenuItem::Moption);
    }
    // Every control set away from the running settings, a colour chosen.
    void changeEverything(Form11 &dialog)
    {
        // Command1 opens the colour chooser, which is answered with the chosen colour.
        prompts.expectColor(chosen);
        dialog.Check1().setChecked(false);
        dialog.Check2().setChecked(true);
        dialog.Check3().setChecked(true);
        dialog.Check4().setChecked(true);
        dialog.Slider1().setValue(7);
        dialog.AniOPT(2).setChecked(true);
        dialog.Command1().click();
    }
    // The file whose existence shows that a desktop shortcut was made.
    static QString shortcutFile() { return desktopFolder() + QStringLiteral("/Tervolo.desktop"); }
};

TEST_F(OptionsDialog, OkGivesEverySettingToTheRunningProgram)
{
    Form1 &form = showPicture();
    // Starts with every switch off and AniMode 7, a value outside the dialog's options.
    program->shared().switches = StartupSwitches{0, 7, 0, 0};
    const qint16 zoom = form.ZoomLevel();
    runOptions(form, [&](Form11 &dialog) {
        test::expectFixedBorder(dialog, true);
        EXPECT_TRUE(dialog.Check1().isChecked());
        EXPECT_FALSE(dialog.Check4().isChecked());
        EXPECT_EQ(dialog.Slider1().value(), 1);
        EXPECT_EQ(dialog.Label1().text(), QStringLiteral(" 1 Second(s)"));
        EXPECT_TRUE(dialog.AniOPT(5).isChecked()); // a hand-edited 7 shows as Box out
        changeEverything(dialog);
        EXPECT_EQ(dialog.Label1().text(), QStringLiteral(" 7 Second(s)"));
        dialog.Command2().click();
    });

    // Check1 was cleared yet StartupSwitch becomes 1, and each checked box gives 1.
    const StartupSwitches &switches = program->shared().switches;
    EXPECT_EQ(switches.StartupSwitch, 1);
    EXPECT_EQ(switches.ControlLessSwitch, 1);
    EXPECT_EQ(switches.AnimateGifSwitch, 1);
    EXPECT_EQ(switches.AniMode, 2);
    // The slider's 7 seconds become a 7000 ms interval.
    EXPECT_EQ(form.Timer1().interval(), 7000);
    EXPECT_EQ(form.surface().backColor(), chosen);
    // The background takes the colour at once; the picture stays, at its zoom.
    const QImage &canvas = form.surface().canvas();
    // Pixel (4, 40) is taken as background next to the picture, and the picture's centre stays
    // red.
    EXPECT_EQ(canvas.pixelColor(4, 40), chosen);
    EXPECT_EQ(canvas.pixelColor(form.Image2().geometry().center()), QColor(Qt::red));
    EXPECT_EQ(form.ZoomLevel(), zoom);
    EXPECT_EQ(DesktopFolderShortcut().target(), shortcutProgram());
    EXPECT_TRUE(QFileInfo(programIconPath(32)).isFile());
}

// 0 seconds gives a 0 ms interval and stops the ticks, while the slide show still counts as
// running.
TEST_F(OptionsDialog, SliderSetsTheSlideIntervalAndZeroStopsTheTicks)
{
    const struct {
        int seconds;
        bool ticking;
    } cases[] = {{0, false}, {10, true}, {3, true}};
    Form1 &form = showPicture();
    // Starts the slide show so the ticking state can be checked after each change.
    form.MTrun_Click();
    ASSERT_TRUE(form.Timer1().isTicking());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        runOptions(form, [&](Form11 &dialog) {
            dialog.Slider1().setValue(c.seconds);
            dialog.Command2().click();
        });
        // For example, 10 seconds gives 10000 ms.
        EXPECT_EQ(form.Timer1().interval(), c.seconds * 1000);
        EXPECT_EQ(form.Timer1().isTicking(), c.ticking);
        EXPECT_TRUE(form.slideShowRunning());
    }
}

TEST_F(OptionsDialog, ClosingWithoutOkChangesNothing)
{
    const struct {
        const char *name;
        std::function<void(Form11 &)> close;
    } cases[] = {
        {"Cancel", [](Form11 &dialog) { dialog.Command3().click(); }},
        {"Esc", [](Form11 &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box", [](Form11 &dialog) { dialog.close(); }},
    };
    Form1 &form = showPicture();
    // Different from what changeEverything sets, so a leaked change would show.
    const StartupSwitches before{0, 3, 0, 1};
    program->shared().switches = before;
    const QColor back = form.surface().backColor();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runOptions(form, [&](Form11 &dialog) {
            changeEverything(dialog);
            // The chosen colour packed with red in the low byte: red 0x10, green 0x20 and blue
            // 0x30 give 0x302010.
            EXPECT_EQ(dialog.ChosenBackColor(), 0x302010u);
            c.close(dialog);
        });
        const StartupSwitches &after = program->shared().switches;
        EXPECT_EQ(after.StartupSwitch, before.StartupSwitch);
        EXPECT_EQ(after.ControlLessSwitch, before.ControlLessSwitch);
        EXPECT_EQ(after.AnimateGifSwitch, before.AnimateGifSwitch);
        EXPECT_EQ(after.AniMode, before.AniMode);
        // Still the 1000 ms the window started with, not the 7000 the slider was set to.
        EXPECT_EQ(form.Timer1().interval(), 1000);
        EXPECT_EQ(form.surface().backColor(), back);
        // OK is needed to create the shortcut, so it must not exist.
        EXPECT_FALSE(QFileInfo::exists(shortcutFile()));
    }
}

TEST_F(OptionsDialog, ACancelledColourChooserKeepsTheColour)
{
    Form1 &form = showPicture();
    const QColor back = form.surface().backColor();
    runOptions(form, [&](Form11 &dialog) {
        // The chooser is cancelled; the slider change must still take effect on OK.
        prompts.expectColor(std::nullopt);
        dialog.Command1().click();
        dialog.Slider1().setValue(4);
        dialog.Command2().click();
    });
    EXPECT_EQ(form.surface().backColor(), back);
    // 4 seconds gives 4000 ms, while the colour stays as before.
    EXPECT_EQ(form.Timer1().interval(), 4000);
    EXPECT_EQ(prompts.pending(), 0u);
}

// The colour chooser opens once the rectangle has flown to it from the
// button, not under the rectangle while it flies. The test owns the flight's
// clock and lets the rectangle land only after a few looks.
TEST_F(OptionsDialog, TheColourChooserOpensOnceTheRectangleHasLanded)
{
    Form1 &form = showPicture();
    runOptions(form, [&](Form11 &dialog) {
        // Time the test controls, returned to the animation instead of the real clock.
        qint64 now = 0;
        setRectangleFlightClock([&now] { return now; });
        setRectangleAnimationTime(220);
        bool landingGiven = false;
        int looks = 0;
        QTimer steps;
        steps.setInterval(5);
        // Runs from the nested loop while the click waits: the first four timeouts keep the
        // rectangle halfway, the fifth lets it land.
        QObject::connect(&steps, &QTimer::timeout, [&] {
            if (++looks < 5) {
                now = rectangleAnimationTime() / 2;
                return;
            }
            now = rectangleAnimationTime();
            landingGiven = true;
            steps.stop();
        });
        steps.start();
        // The chooser is expected exactly once and is answered as cancelled.
        prompts.expectColor(std::nullopt);
        dialog.Command1().click();
        // The click returned only after the chooser closed, so landingGiven proves the chooser was
        // not asked for before landing.
        EXPECT_TRUE(landingGiven) << "the colour chooser was asked for while the rectangle flew";
        EXPECT_EQ(prompts.pending(), 0u);
        // Restores the animation time and the real clock, so other tests are not affected.
        setRectangleAnimationTime(0);
        setRectangleFlightClock({});
        // Cancel closes the dialog, so runOptions returns.
        dialog.Command3().click();
    });
}

} // namespace
} // namespace tervolo
