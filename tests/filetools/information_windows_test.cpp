/*
 * Tests the About window (Form7) and the developer's information window (Form4), opening them
 * through the main window's command set or directly and driving their timer handlers by hand. The
 * About test seeds machine registry values for the owner and for a system-information program
 * path, then checks the window in a modal hook registered before the ATVO command opens it. A
 * second test runs both opening commands during a slide show. The DeveloperWindow fixture builds a
 * Form4 over a started main window and opens it in SetUp, so each developer test begins with a
 * dissolve under way.
 */
#include "filetools/about_window.h"
#include "filetools/developer_window.h"

#include "libs/settings/registry.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include "modal_window.h"
#include "support/fixed_border.h"
#include "support/program_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace tervolo {
namespace {

using namespace registry;

// Creates or opens the key under HKEY_LOCAL_MACHINE and stores the text as a string value; a
// failed create returns from this helper only, and the calling test goes on.
void setMachineText(const QString &keyName, const QString &valueName, const QString &text)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyName, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueEx(key, valueName, REG_SZ, stringValue(text));
    RegCloseKey(key);
}

class InformationWindows : public test::ProgramFixture {
protected:
    // Writes two bitmaps, opens the main window on the first, activates it and starts the slide
    // show, so there is a next picture for the show to move to.
    Form1 &mainWindowWithSlideShow()
    {
        folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
        Form1 &form = startMainWindow({picturePath(QStringLiteral("a.bmp"))});
        form.Form_Activate();
        form.MTrun_Click();
        return form;
    }
};

TEST_F(InformationWindows, AboutShowsNameVersionOwnerAndBlinks)
{
    Form1 &form = startMainWindow();
    // The owner text holds markup so the Label3 check can prove it is shown as plain text rather
    // than rendered.
    setMachineText(QStringLiteral("SOFTWARE\\Microsoft\\windows nt\\CurrentVersion"), QStringLiteral("RegisteredOwner"),
                   QStringLiteral("Ada <b>Lovelace</b>"));
    // A registered program that is not there: starting it fails visibly.
    setMachineText(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                   folder.filePath(QStringLiteral("missing/msinfo32")));
    // Answers the error that clicking Command2 raises, since the registered path names a program
    // that does not exist.
    prompts.expectMessage(QStringLiteral("System information is unavailable at this time"), vbOKOnly,
                          QStringLiteral("Error"));
    test::whenModal<Form7>([](Form7 &about) {
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tervolo"));
        test::expectFixedBorder(about, true);
        EXPECT_EQ(about.Label1().text(), QStringLiteral("Tervolo"));
        EXPECT_TRUE(about.Label1().font().bold());
        EXPECT_EQ(about.Label2().text(), QStringLiteral("Version: 6.0.0"));
        EXPECT_EQ(about.Label3().text(), QStringLiteral("Ada <b>Lovelace</b>"));
        EXPECT_EQ(about.Label3().textFormat(), Qt::PlainText);
        EXPECT_EQ(about.Command2().text(), QStringLiteral("&SYSTEM INFO..."));
        EXPECT_TRUE(about.Timer1().isTicking());
        EXPECT_EQ(about.Timer1().interval(), 300);
        // Two ticks make one blink: the first swaps the design picture out, the second brings the
        // same image back.
        const QImage design = about.Image1().pixmap().toImage();
        about.Timer1_Timer();
        EXPECT_FALSE(about.showsDesignPicture());
        EXPECT_NE(about.Image1().pixmap().toImage(), design);
        about.Timer1_Timer();
        EXPECT_EQ(about.Image1().pixmap().toImage(), design);
        // Command2 consumes the expected error prompt; Command1 then closes the window so the
        // modal run of ATVO returns.
        about.Command2().click();
        EXPECT_TRUE(about.isVisible()) << "the window stays open";
        about.Command1().click();
    });
    form.commands().run(MenuItem::ATVO);
}

TEST_F(InformationWindows, BothPauseARunningSlideShowWhileOpen)
{
    Form1 &form = mainWindowWithSlideShow();
    // Each command opens a modal window; the hook sees the slide show paused, closes the window,
    // and once run returns the show must be running again.
    for (const MenuItem item : {MenuItem::ATVO, MenuItem::HdInfor}) {
        SCOPED_TRACE(int(item));
        ASSERT_TRUE(form.slideShowRunning());
        test::whenModal<QDialog>([&](QDialog &window) {
            EXPECT_FALSE(form.slideShowRunning());
            window.close();
        });
        form.commands().run(item);
        EXPECT_TRUE(form.slideShowRunning());
    }
}

class DeveloperWindow : public test::ProgramFixture {
protected:
    // Opening here means every developer test starts with the dissolve timer already stepping.
    void SetUp() override
    {
        Form1 &form = startMainWindow();
        window = std::make_unique<Form4>(form);
        open();
    }
    void open()
    {
        window->load();
        window->show();
    }
    // Waits up to five seconds for the first timed step, then runs the remaining steps by hand
    // instead of waiting for the timer.
    void finishDissolve()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->cellsShown() > 0; }, 5000));
        while (window->dissolving())
            window->dissolveStep();
    }
    std::unique_ptr<Form4> window;
};

TEST_F(DeveloperWindow, ThePictureDissolvesInStepsWhileTheWindowStaysLive)
{
    std::vector<std::size_t> steps;
    bool otherEventRan = false;
    // Records the cell count at each dissolve tick; after the first tick a zero-delay event notes
    // whether the dissolve was still going when it ran, which shows the event loop ran between
    // steps.
    QObject::connect(&window->dissolveTimer(), &FormTimer::timeout, window.get(), [&] {
        steps.push_back(window->cellsShown());
        if (steps.size() == 1)
            QTimer::singleShot(0, [&] { otherEventRan = window->dissolving(); });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->dissolving() && window->cellsShown() > 0; }, 10000));

    // Steps are CellCount divided by CellsPerStep, rounded up; with, say, 100 cells at 30 per step
    // that gives 4 steps, the last one partial.
    const std::size_t stepCount = std::size_t(std::ceil(double(Dissolve::CellCount) / Dissolve::CellsPerStep));
    ASSERT_EQ(steps.size(), stepCount);
    EXPECT_LT(steps.front(), std::size_t(Dissolve::CellCount));
    EXPECT_EQ(steps.back(), std::size_t(Dissolve::CellCount));
    EXPECT_TRUE(otherEventRan) << "events run between the steps";
    EXPECT_EQ(window->surface(), window->picture());
    EXPECT_TRUE(window->Timer1().isTicking());
    EXPECT_TRUE(window->Timer2().isTicking());
}

TEST_F(DeveloperWindow, CaptionAndLinesMoveOnlyAfterTheDissolve)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DEVELOPER'S  INFORMATION"));
    test::expectFixedBorder(*window, true);
    EXPECT_FALSE(window->Timer1().isEnabled());
    EXPECT_FALSE(window->Timer2().isEnabled());
    finishDissolve();

    // Checkpoints fit a 20-character view that the caption scrolls through one character per tick:
    // tick 1 shows blanks, tick 21 the first 20 characters, tick 44, 23 ticks later, only the last
    // one, and tick 45 blanks again.
    const QString blanks(20, QLatin1Char(' '));
    const struct {
        int ticks; // counted from the opening
        QString caption;
    } captions[] = {
        {1, blanks},
        {21, QStringLiteral("DEVELOPER'S  INFORMA")},
        {44, QStringLiteral("N")},
        {45, blanks},
    };
    int ticks = 0;
    for (const auto &c : captions) {
        while (ticks < c.ticks)
            window->Timer1_Timer(), ++ticks;
        EXPECT_EQ(window->windowTitle(), c.caption) << c.ticks;
    }

    const struct {
        int ticks;
        int lastStanding; // lines 0 .. lastStanding stand at 4320 twips
    } slides[] = {{9, 0}, {81, 8}};
    ticks = 0;
    for (const auto &s : slides) {
        while (ticks < s.ticks)
            window->Timer2_Timer(), ++ticks;
        for (int i = 0; i < LineSlide::LineCount; ++i) {
            EXPECT_EQ(window->lblDEV(i).x(), i <= s.lastStanding ? 288 : -192) << s.ticks << " ticks, line " << i;
            EXPECT_EQ(window->lblDEV(i).y(), 32 + 24 * i);
        }
    }
    // Timer2 switches itself off once the last line stands.
    EXPECT_FALSE(window->Timer2().isEnabled());
}

TEST_F(DeveloperWindow, ComingBackKeepsThePictureAndLinesAndANewOpeningStartsAfresh)
{
    finishDissolve();
    for (int i = 0; i < 81; ++i)
        window->Timer2_Timer();
    // A synthetic activation imitates coming back to the window; the short wait gives any
    // restarted dissolve time to show.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.get(), &activate);
    QTest::qWait(50);
    EXPECT_FALSE(window->dissolving());
    EXPECT_EQ(window->surface(), window->picture());
    EXPECT_EQ(window->lblDEV(8).x(), 288);

    window->Command1().click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1().isEnabled());
    open();
    EXPECT_EQ(window->cellsShown(), 0u);
    EXPECT_EQ(window->lblDEV(0).x(), -192);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DEVELOPER'S  INFORMATION"));
    // A white pixel shows that the reopened surface starts blank rather than holding the earlier
    // picture.
    EXPECT_EQ(window->surface().pixelColor(300, 100), QColor(Qt::white));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cellsShown() > 0; }, 5000));

    // Closed in the middle of the dissolve: nothing goes on behind.
    window->Command1().click();
    // The cell count must stay frozen for 100 ms after closing mid-dissolve.
    const std::size_t shown = window->cellsShown();
    QTest::qWait(100);
    EXPECT_EQ(window->cellsShown(), shown);
}

} // namespace
} // namespace tervolo
