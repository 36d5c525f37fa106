#include "viewer/command_set.h"
#include "viewer/commands.h"

#include <QAction>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// A button gives its menu twin's command, and shows disabled until that
// command exists, whatever state the windows gave it.
TEST(Commands, AButtonWaitsForItsTwinsHandlerAndThenRunsIt)
{
    for (const ToolbarButtonSpec &spec : toolbarButtons()) {
        SCOPED_TRACE(spec.tooltip);
        CommandSet commands;
        commands.setEnabled(spec.button, true);
        EXPECT_TRUE(commands.buttonEnabled(spec.button));
        EXPECT_FALSE(commands.button(spec.button)->isEnabled());

        int runs = 0;
        commands.setHandler(spec.twin, [&runs] { ++runs; });
        EXPECT_TRUE(commands.button(spec.button)->isEnabled());
        EXPECT_EQ(buttonFor(spec.twin), spec.button);
        commands.item(spec.twin)->trigger();
        EXPECT_EQ(runs, 1);
    }
}

TEST(Commands, PairsSwitchTogetherAndItemsWithoutAButtonStandAlone)
{
    CommandSet commands;
    commands.setEnabled(ToolbarButton::ZoomIn, true);
    EXPECT_TRUE(commands.buttonEnabled(ToolbarButton::ZoomIn));
    EXPECT_TRUE(commands.itemEnabled(MenuItem::Zmore));
    commands.setEnabled(ToolbarButton::ZoomIn, false);
    EXPECT_FALSE(commands.itemEnabled(MenuItem::Zmore));
    EXPECT_EQ(buttonFor(MenuItem::Mprop), std::nullopt);
    EXPECT_EQ(buttonFor(MenuItem::Pnext), std::nullopt) << "the popup has no buttons of its own";
}

// An item shows disabled until its command exists, whatever state it was
// given; a popup item follows the handler of the twin it forwards to. Menus
// need no handler.
TEST(Commands, AnItemWaitsForItsHandlerAndAForwardForItsTwins)
{
    CommandSet commands;
    EXPECT_TRUE(commands.itemEnabled(MenuItem::Moption));
    EXPECT_FALSE(commands.item(MenuItem::Moption)->isEnabled());
    EXPECT_TRUE(commands.item(MenuItem::Mtool)->isEnabled());
    EXPECT_FALSE(commands.item(MenuItem::Medit)->isEnabled()) << "a menu keeps the state it was given";

    commands.setForward(MenuItem::Pzin, MenuItem::Zmore);
    EXPECT_FALSE(commands.item(MenuItem::Pzin)->isEnabled());
    int runs = 0;
    commands.setHandler(MenuItem::Zmore, [&runs] { ++runs; });
    EXPECT_TRUE(commands.item(MenuItem::Pzin)->isEnabled());
    commands.setItemEnabled(MenuItem::Pzin, false);
    EXPECT_FALSE(commands.item(MenuItem::Pzin)->isEnabled());
    EXPECT_FALSE(commands.itemEnabled(MenuItem::Pzin));
    commands.setItemEnabled(MenuItem::Pzin, true);
    commands.item(MenuItem::Pzin)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(CommandsDeathTest, AnUnknownButtonStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Place 3 is a separator: no command may be looked up there.
    EXPECT_DEATH(buttonSpec(ToolbarButton(3)), "toolbar button 3 does not exist");
    EXPECT_DEATH(itemSpec(MenuItem(MenuItemCount)), "does not exist");
}

} // namespace
} // namespace tervolo
