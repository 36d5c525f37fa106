/*
 * Checks two lookup tables the menus rely on. One is the help text for a menu and item position;
 * the other is the choice of bitmap set, offsets and base for a check-mark cell of a given width
 * and height. It also checks that every set holds each bitmap at its own size, and how a bitmap is
 * drawn centred into a transparent cell.
 */
#include "viewer/menu_bitmaps.h"
#include "viewer/menu_help.h"

#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

struct HelpCase {
    int menu;
    int position;
    const char *text;
};

TEST(MenuHelpText, PositionsGiveTheirStringsSeparatorsNothingAndTheLateItemsTheirOwn)
{
    // Positions count separators, and a separator gives empty text. A negative position, a menu
    // number past the last one and a position past a menu's end give empty text too.
    const HelpCase cases[] = {
        {FileMenu, 0, "Open an existing image file"},
        {FileMenu, 1, ""}, // separator
        {FileMenu, 2, "Displays full page"},
        {FileMenu, 8, "Quit from this application"},
        {EditMenu, 3, ""},
        {EditMenu, 6, "Rename Image file"},
        {ViewMenu, 9, ""},
        {ViewMenu, 10, "Refresh the image list according to the current position of the folder"},
        {ViewMenu, 11, "Reopen the image file"},
        {ZoomMenu, 2, "Show the image at 100% magnification"},
        {ZoomMenu, 3, ""},
        {ToolsMenu, 0, "Start or stop slide show       Shortcut Key: Pause"},
        {ToolsMenu, 2, "Show the previous image in the image sequence   Shortcut Key: Backspace"},
        // KYV file sits where De-compression's string would be.
        {ToolsMenu, 8, "Create or decode KYV file and also change password"},
        {ToolsMenu, 10, "De-Compress files which are compressed by this program"},
        {ToolsMenu, 12, "Customize by various software options"},
        {ToolsMenu, 11, ""},
        {HelpMenu, 3, "Displays help"},
        {HelpMenu, 4, ""},
        {FileMenu, -1, ""}, // no item under the pointer
        {6, 0, ""},         // no such menu
        {EditMenu, 10, ""},
    };
    for (const HelpCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << ", position " << c.position);
        EXPECT_EQ(menuHelpText(c.menu, c.position), QString::fromLatin1(c.text));
    }
    // The text at Tools position 10 can also be reached as a numbered resource string. The other
    // number checked here yields an empty string.
    EXPECT_EQ(resourceString(248), menuHelpText(ToolsMenu, 10));
    EXPECT_EQ(resourceString(201), QString());
}

struct BitmapCase {
    int width, height;
    int size;
    double left, top;
    int base;
};

TEST(MenuBitmapChoice, TheCheckMarksSmallerSidePicksTheSetAndTheOffsetsCentreIt)
{
    // In these cases the smaller side picks the set: below 13 gives size 0, 13 to 15 the 13 set,
    // 16 to 24 the 16 set, and 25 and up the 25 set. Each offset is half the room left on its
    // axis, so 20 by 14 gives (20-13)/2 = 3.5 and (14-13)/2 = 0.5.
    const BitmapCase cases[] = {
        {15, 15, 13, 1.0, 1.0, 0},  {16, 16, 16, 0.0, 0.0, 20}, {24, 24, 16, 4.0, 4.0, 20},
        {32, 32, 25, 3.5, 3.5, 40}, {20, 14, 13, 3.5, 0.5, 0},  {13, 13, 13, 0.0, 0.0, 0},
        {25, 25, 25, 0.0, 0.0, 40}, {12, 12, 0, 0.0, 0.0, 0},   {40, 12, 0, 0.0, 0.0, 0},
    };
    for (const BitmapCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const MenuBitmapChoice choice = chooseMenuBitmaps(c.width, c.height);
        EXPECT_EQ(choice.size, c.size);
        EXPECT_DOUBLE_EQ(choice.left, c.left);
        EXPECT_DOUBLE_EQ(choice.top, c.top);
        EXPECT_EQ(choice.base, c.base);
    }
}

TEST(MenuBitmapChoice, EverySetHoldsEachBitmapAtItsSize)
{
    for (const int size : {13, 16, 25}) {
        for (const MenuBitmapItem &entry : menuBitmapItems()) {
            SCOPED_TRACE(testing::Message() << entry.file << " at " << size);
            // Every listed entry must exist in each of the three sets at exactly that set's side.
            EXPECT_EQ(menuBitmap(size, entry.number).size(), QSize(size, size));
        }
    }
    EXPECT_EQ(menuBitmapItems().size(), 21u);
}

TEST(MenuBitmapChoice, TheBitmapSitsInTheMiddleOfAClearCell)
{
    QImage red(13, 13, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const MenuBitmapChoice choice = chooseMenuBitmaps(15, 15);
    // A 13-pixel red square in a 15-pixel cell sits at offset 1. Pixels (1,1) to (13,13) are red,
    // and the border row and column stay transparent.
    const QImage cell = menuBitmapCell(red, choice, {15, 15}, 1.0).toImage();
    ASSERT_EQ(cell.size(), QSize(15, 15));
    EXPECT_EQ(cell.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(cell.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(cell.pixelColor(13, 13), QColor(Qt::red));
    EXPECT_EQ(cell.pixelColor(14, 14).alpha(), 0);
}

} // namespace
} // namespace tervolo
