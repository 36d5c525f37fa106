#include "modes/screen_saver.h"

#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "support/program_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <functional>

namespace tervolo {
namespace {

// Red is x and green y (both modulo 256), so each pixel names its place.
QImage gradient(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return image;
}

QScreen &screen() { return *QGuiApplication::primaryScreen(); }

// A saver over a gradient in place of the screen. A test that moves the box
// tick by tick takes the timer's place: the real timer would move it too
// whenever the wait for the window lets events in, which on a busy machine
// is more than once.
struct GradientSaver {
    enum Ticks { ByTimer, ByHand };
    explicit GradientSaver(Ticks ticks = ByTimer)
    {
        saver.Form_Load(screen());
        saver.showSaver();
        timerStarted = saver.Timer1().isEnabled();
        if (ticks == ByHand)
            saver.Timer1().setEnabled(false);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&saver));
    }
    Form5 saver{[](QScreen &s) { return gradient(s.geometry().size()); }};
    bool timerStarted = false;
};

TEST(ScreenSaver, ClosesOnAClickOrAKeyButNotOnAMouseMove)
{
    const struct {
        const char *what;
        std::function<void(Form5 &)> act;
        bool closes;
    } cases[] = {
        {"click on the snapshot",
         [](Form5 &s) {
             QTest::mouseClick(&s, Qt::LeftButton, {}, {600, 500});
         },
         true},
        {"right click on the box",
         [](Form5 &s) {
             QTest::mouseClick(&s.Picture1(), Qt::RightButton, {}, {5, 5});
         },
         true},
        {"a letter", [](Form5 &s) { QTest::keyClick(&s, Qt::Key_A); }, true},
        {"shift alone", [](Form5 &s) { QTest::keyPress(&s, Qt::Key_Shift); }, true},
        {"mouse moves",
         [](Form5 &s) {
             QTest::mouseMove(&s, {100, 100});
             QTest::mouseMove(&s, {700, 400});
             QTest::mouseMove(&s.Picture1(), {3, 3});
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GradientSaver g;
        ASSERT_TRUE(g.saver.isVisible());
        c.act(g.saver);
        EXPECT_EQ(g.saver.isVisible(), !c.closes);
        EXPECT_EQ(g.saver.Timer1().isEnabled(), !c.closes);
        EXPECT_EQ(g.saver.snapshot().isNull(), c.closes) << "the snapshot goes with the saver";
    }
}

TEST(ScreenSaver, TheBoxShowsTheSnapshotBeneathItEnlargedAsItMoves)
{
    GradientSaver g(GradientSaver::ByHand);
    Form5 &saver = g.saver;
    EXPECT_EQ(saver.geometry(), screen().geometry());
    EXPECT_EQ(saver.Timer1().interval(), 25);
    EXPECT_TRUE(g.timerStarted);
    EXPECT_EQ(saver.boxTwips(), QRect(240, 120, 3375, 2295));
    EXPECT_EQ(saver.Picture1().geometry(), QRect(16, 8, 225, 153));

    for (int tick = 0; tick < 3; ++tick)
        saver.Timer1_Timer();
    EXPECT_EQ(saver.boxTwips().topLeft(), QPoint(270, 150));
    EXPECT_EQ(saver.Picture1().geometry(), QRect(18, 10, 225, 153));
    const QImage shown = saver.Picture1().pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, magnifiedView(saver.snapshot(), saver.boxTwips()));
    // The box's corner shows the snapshot (600, 500) twips further in, shrunk
    // back by 3/4: (270 + 450, 150 + 375) twips, the pixel (48, 35).
    EXPECT_EQ(shown.pixel(0, 0), qRgb(48, 35, 0));

    // Around the box the snapshot lies as it was taken.
    const QImage window = saver.grab().toImage();
    EXPECT_EQ(window.pixel(600, 500), qRgb(600 % 256, 500 % 256, 0));
    EXPECT_EQ(window.pixel(30, 22), shown.pixel(10, 10));
}

TEST(ScreenSaver, FindsTheDesktopOrAPlainBackground)
{
    const struct {
        const char *what;
        Form5::Grabber grab;
        bool plain;
    } cases[] = {
        {"the platform's picture of the screen", grabScreen, false},
        {"a platform that refuses", [](QScreen &) { return QImage(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form5 saver(c.grab);
        saver.Form_Load(screen());
        ASSERT_EQ(saver.snapshot().size(), screen().geometry().size());
        if (c.plain) {
            EXPECT_EQ(saver.snapshot().pixel(5, 5), qRgb(0, 0, 0));
            EXPECT_EQ(saver.snapshot().pixel(900, 700), qRgb(0, 0, 0));
        }
        saver.close();
    }
}

class ScreenSaverCommand : public test::ProgramFixture {
protected:
    // The saver once it has come up; nullptr when it does not.
    static Form5 *shownSaver()
    {
        Form5 *saver = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<Form5 *>(window); found && found->isVisible())
                        saver = found;
                return saver != nullptr;
            },
            5000);
        return saver;
    }
};

// The menu that gives the command is still on the screen when its item runs,
// and so is its help line; the snapshot waits until they are gone.
TEST_F(ScreenSaverCommand, TheSnapshotWaitsUntilTheMenuHasGone)
{
    Form1 &form = startMainWindow();
    form.commands().run(MenuItem::Msaver);
    const auto saverShown = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<Form5 *>(window) && window->isVisible())
                return true;
        return false;
    };
    EXPECT_FALSE(saverShown()) << "the snapshot was taken at once";
    // What lay under the menu is repainted by events posted as it closes;
    // the snapshot waits past them (on a timer, which these passes never run).
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(saverShown()) << "the snapshot was taken with the repaint still to come";
    Form5 *saver = shownSaver();
    ASSERT_NE(saver, nullptr);
    EXPECT_FALSE(saver->snapshot().isNull());
    QTest::keyClick(saver, Qt::Key_Space);
    EXPECT_FALSE(saver->isVisible());
}

TEST_F(ScreenSaverCommand, StartsOverTheDesktopAndLeavesTheSlideShowRunning)
{
    const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
    Form1 &form = startMainWindow();
    form.document().setCurrentFolder(dir);
    form.File1().setPath(dir);
    form.File1().setListIndex(0);
    form.MTrun_Click();
    for (const MenuItem item : {MenuItem::Msaver, MenuItem::Mpsaver}) {
        form.commands().run(item);
        Form5 *saver = shownSaver();
        ASSERT_NE(saver, nullptr);
        EXPECT_TRUE(saver->isFullScreen());
        EXPECT_TRUE(form.slideShowRunning());
        // The show steps on behind the saver; its own timer may have stepped
        // already while the saver came up on a busy machine.
        const int shown = form.File1().ListIndex();
        form.Timer1_Timer();
        EXPECT_EQ(form.File1().ListIndex(), (shown + 1) % 3);
        QTest::keyClick(saver, Qt::Key_Space);
        EXPECT_FALSE(saver->isVisible());
        EXPECT_TRUE(form.slideShowRunning());
        form.File1().setListIndex(0);
    }
}

} // namespace
} // namespace tervolo
