/*
 * Tests the zoom commands of the main window end to end: toolbar buttons, menu items and popup
 * items move the zoom level, panel 5's percentage and the enabled states of all six zoom commands.
 * zoomStates writes those states as "+"/"-" text, buttons first, so one table can trace a whole
 * walk up and down the ladder. Other tests check that the list toggle switches between the fit
 * level 4 with list and frame shown and level 1 with them hidden, that it draws nothing without a
 * picture, that dragging moves the picture only on release, and that panel 5 recovers after a
 * failed load.
 */
#include "viewer/main_window.h"

#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/menu_bar.h"
#include "viewer/placement.h"
#include "viewer/status_bar.h"

#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QSignalBlocker>
#include <QTest>

#include <functional>

namespace tervolo {
namespace {

using B = ToolbarButton;
using M = MenuItem;

class ZoomCommands : public test::ProgramFixture {
protected:
    // The main window on the test's folder, its first picture shown through
    // the list.
    Form1 &showingFirst()
    {
        Form1 &form = startMainWindow();
        // The trailing slash matters because the current file is the folder text followed by the
        // name.
        form.document().setCurrentFolder(folder.path() + QLatin1Char('/'));
        form.File1().setPath(folder.path());
        form.File1().setListIndex(0);
        return form;
    }
    // Zoom in, actual size and zoom out, buttons and menu items, as "+-+ +-+".
    static std::string zoomStates(const CommandSet &commands)
    {
        std::string text;
        // Buttons then items, in the order in, actual, out; at 100% this gives "+-+ +-+", as
        // actual size is already reached there.
        for (const B button : {B::ZoomIn, B::ActualSize, B::ZoomOut})
            text += commands.buttonEnabled(button) ? '+' : '-';
        text += ' ';
        for (const M item : {M::Zmore, M::Znor, M::Zless})
            text += commands.itemEnabled(item) ? '+' : '-';
        return text;
    }
};

TEST_F(ZoomCommands, TheLadderByEveryRoadWithTheListHidden)
{
    folderOf({QStringLiteral("a.bmp")});
    Form1 &form = showingFirst();
    CommandSet &commands = form.commands();
    const PanelStatusBar &bar = form.StatusBar1();
    // Level 4 is the fit level, used while the list is shown.
    ASSERT_EQ(form.ZoomLevel(), 4);
    // The buttons wait for a level; the items are on from the start, but
    // their menu only comes on with the first picture.
    EXPECT_EQ(zoomStates(commands), "--- +++");

    // Three roads to a command: triggering the button's action, triggering the item's action, or
    // calling CommandSet::run, which the popup items take since they forward to the menu items.
    const auto button = [&](B b) { return [&commands, b] { commands.button(b)->trigger(); }; };
    const auto item = [&](M m) { return [&commands, m] { commands.item(m)->trigger(); }; };
    const auto run = [&](M m) { return [&commands, m] { commands.run(m); }; };
    const struct {
        const char *name;
        std::function<void()> road;
        int level;
        const char *panel;
        const char *states;
    } steps[] = {
        {"Zoom in at the fit level", item(M::Zmore), 4, "100%", "-++ +++"},
        {"list button", button(B::ImageList), 1, "100%", "+++ +++"},
        {"Zoom out", item(M::Zless), 2, "50%", "+++ +++"},
        {"Zoom out button", button(B::ZoomOut), 5, "25%", "++- ++-"},
        {"popup Zoom out at 25%", run(M::Pzout), 5, "25%", "++- ++-"},
        {"Zoom in", item(M::Zmore), 2, "50%", "+++ +++"},
        {"Zoom in button", button(B::ZoomIn), 1, "100%", "+-+ +-+"},
        {"popup Zoom in", run(M::Pzin), 3, "200%", "+++ +++"},
        {"Zoom in again", item(M::Zmore), 6, "400%", "-++ -++"},
        {"Zoom in at 400%", run(M::Zmore), 6, "400%", "-++ -++"},
        {"Zoom out from 400%", item(M::Zless), 3, "200%", "+++ +++"},
        {"Actual size button", button(B::ActualSize), 1, "100%", "+-+ +-+"},
        {"popup Zoom normal at 100%", run(M::Pzac), 1, "100%", "+-+ +-+"},
    };
    // From the table the levels read 5 = 25%, 2 = 50%, 1 = 100%, 3 = 200%, 6 = 400%; zooming in or
    // out at an end stays there, e.g. Zoom in at 6 stays at 6 with "-++". The first step shows
    // level 4 keeping its zoom-in state: the button, off from the start, stays off while its item
    // stays on, giving "-++ +++".
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.road();
        EXPECT_EQ(form.ZoomLevel(), step.level);
        EXPECT_EQ(bar.panelText(5), QString::fromLatin1(step.panel));
        EXPECT_EQ(zoomStates(commands), step.states);
        EXPECT_EQ(form.File1().isVisibleTo(&form), step.level == 4) << "only the list toggle changes it";
        if (step.level != 4) {
            // The fit level has no fixed scale, so only the other levels are compared with
            // levelScale().
            EXPECT_DOUBLE_EQ(program->shared().DisplayScale, levelScale(step.level));
        }
    }
}

TEST_F(ZoomCommands, TheListToggleSwitchesBetweenItsTwoArrangements)
{
    folderOf({QStringLiteral("a.bmp")});
    Form1 &form = showingFirst();
    CommandSet &commands = form.commands();
    QAction *toggle = commands.item(M::Vlist);
    // Kept so the return to the list can be checked to restore exactly the same placement.
    const QRect fitted = form.Image2().geometry();

    // Through the menu item this time; the button road is taken on the way back.
    toggle->trigger();
    EXPECT_FALSE(form.File1().isVisibleTo(&form));
    EXPECT_FALSE(form.Frame1().isVisibleTo(&form));
    EXPECT_EQ(commands.buttonValue(B::ImageList), 0);
    EXPECT_EQ(toggle->text(), QStringLiteral("Image list"));
    EXPECT_EQ(form.ZoomLevel(), 1);
    EXPECT_EQ(form.Image2().cursor().shape(), Qt::BitmapCursor) << "the drag pointer";
    EXPECT_NE(form.Image2().geometry(), fitted) << "centred on the whole window now";

    commands.button(B::ImageList)->trigger();
    EXPECT_TRUE(form.File1().isVisibleTo(&form));
    EXPECT_TRUE(form.Frame1().isVisibleTo(&form));
    EXPECT_EQ(commands.buttonValue(B::ImageList), 1);
    EXPECT_EQ(toggle->text(), QStringLiteral("No image list"));
    EXPECT_EQ(form.ZoomLevel(), 4);
    EXPECT_EQ(form.StatusBar1().panelText(5), QStringLiteral("100%"));
    // Back at the fit level all zoom commands are off, buttons and items alike.
    EXPECT_EQ(zoomStates(commands), "--- ---");
    EXPECT_EQ(form.Image2().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.Image2().geometry(), fitted);
}

TEST_F(ZoomCommands, WithoutAPictureTheToggleDrawsNothing)
{
    Form1 &form = startMainWindow();
    form.Vlist_Click();
    EXPECT_EQ(form.ZoomLevel(), 1);
    EXPECT_EQ(form.StatusBar1().panelText(5), QStringLiteral("100%"));
    EXPECT_EQ(zoomStates(form.commands()), "--- +++");
    // A canvas that is nothing but the surface's back colour, to show the toggle drew no picture
    // either way.
    QImage empty(form.surface().canvas().size(), QImage::Format_RGB32);
    empty.fill(form.surface().backColor());
    EXPECT_EQ(form.surface().canvas(), empty);
    form.Vlist_Click();
    EXPECT_EQ(form.ZoomLevel(), 4);
    EXPECT_EQ(zoomStates(form.commands()), "--- ---");
    EXPECT_EQ(form.surface().canvas(), empty);
}

// Where the one red pixel of the picture is on the surface.
QPoint redPixel(const QImage &canvas)
{
    // Row by row, so the first red pixel in reading order; (-1, -1) when there is none.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixelColor(x, y) == QColor(Qt::red))
                return {x, y};
    return {-1, -1};
}

TEST_F(ZoomCommands, DraggingTheFrameMovesThePictureOnRelease)
{
    // A blue 61 by 41 picture whose only red pixel, at (10, 5), marks where the picture landed on
    // the surface.
    QImage marked(61, 41, QImage::Format_RGB32);
    marked.fill(Qt::blue);
    marked.setPixelColor(10, 5, Qt::red);
    ASSERT_TRUE(marked.save(picturePath(QStringLiteral("m.bmp"))));
    const struct {
        const char *name;
        bool hideList;
        Qt::MouseButton button;
        QPoint moved;
    } cases[] = {
        {"left button at 100%", true, Qt::LeftButton, {40, -10}},
        {"right button at 100%", true, Qt::RightButton, {0, 0}},
        {"left button at the fit level", false, Qt::LeftButton, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The picture file was saved straight into the folder, so no folderOf is needed.
        Form1 &form = showingFirst();
        if (c.hideList)
            form.Vlist_Click();
        FrameImage &frame = form.Image2();
        const QRectF before = frame.frameRect();
        const QPoint red = redPixel(form.surface().canvas());
        ASSERT_NE(red, QPoint(-1, -1));
        const QString panel = form.StatusBar1().panelText(5);
        const std::string states = zoomStates(form.commands());

        // Pressed at (10, 10) and released at (50, 0): a move of (40, -10), the left-button case's
        // expected shift.
        QTest::mousePress(&frame, c.button, {}, QPoint(10, 10));
        QTest::mouseMove(&frame, QPoint(30, 30));
        EXPECT_EQ(frame.frameRect(), before) << "nothing follows the pointer";
        EXPECT_EQ(redPixel(form.surface().canvas()), red);
        QTest::mouseRelease(&frame, c.button, {}, QPoint(50, 0));
        // The right button opens the popup; it is closed so it is not left over for the next case.
        if (QMenu *popup = form.menus().menu(M::popy); popup->isVisible()) {
            EXPECT_EQ(c.button, Qt::RightButton) << "only the right button opens the popup";
            popup->close();
        }

        EXPECT_EQ(redPixel(form.surface().canvas()), red + c.moved);
        if (c.moved.isNull()) {
            EXPECT_EQ(frame.frameRect(), before);
        } else {
            // Redrawn 3 pixels inside the frame's new corner.
            EXPECT_EQ(frame.frameRect().topLeft() + QPointF(3 + 10, 3 + 5), QPointF(red + c.moved));
            EXPECT_EQ(frame.frameRect().size(), before.size());
        }
        EXPECT_EQ(form.StatusBar1().panelText(5), panel);
        EXPECT_EQ(zoomStates(form.commands()), states);
        // Each case gets its own window, so the list state of one case does not carry into the
        // next.
        program.reset();
    }
}

// A failed load empties panel 5; the next good picture names its level
// again, also at the levels whose drawing the zoom commands name.
TEST_F(ZoomCommands, AfterAFailedLoadTheNextPictureShowsItsPercentage)
{
    const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.jpg"), QStringLiteral("c.bmp")});
    // Bytes that are no picture, so moving onto b.jpg fails to load.
    test::writeFile(dir + QStringLiteral("b.jpg"), QByteArray("no picture"));
    Form1 &form = showingFirst();
    form.Vlist_Click();
    const struct {
        qint16 level;
        const char *panel;
    } levels[] = {{2, "50%"}, {3, "200%"}, {5, "25%"}, {6, "400%"}};
    for (const auto &l : levels) {
        SCOPED_TRACE(l.panel);
        {
            // Blocked so that putting the list back on a.bmp does not load it through the list's
            // signal.
            const QSignalBlocker quiet(&form.File1());
            form.File1().setListIndex(0);
        }
        form.document().setZoomLevel(l.level);
        // Next goes to b.jpg, the failed load, and the following Next to c.bmp, which must show
        // the level's percentage again.
        form.MTnext_Click();
        ASSERT_TRUE(form.Picture2().isEmpty());
        EXPECT_EQ(form.StatusBar1().panelText(5), QString());
        form.MTnext_Click();
        ASSERT_FALSE(form.Picture2().isEmpty());
        EXPECT_EQ(form.ZoomLevel(), l.level);
        EXPECT_EQ(form.StatusBar1().panelText(5), QString::fromLatin1(l.panel));
    }
}

} // namespace
} // namespace tervolo
