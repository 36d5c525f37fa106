#include "viewer/key_commands.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

constexpr int Backspace = 8, Pause = 19, Space = 32, F2 = 113, KeyA = 65;
constexpr bool Down = true, Up = false;

struct KeyCase {
    qint16 zoomLevel;
    int listCount;
    bool windowedFullScreen;
    int keyCode;
    bool pressed;
    bool autoRepeat;
    KeyCommand expected;
};

TEST(KeyCommands, EachKeyActsOnItsOwnTransitionAndOnlyWithPicturesToStep)
{
    using K = KeyCommand;
    const KeyCase cases[] = {
        // Pause starts or stops the show on the way down.
        {1, 2, false, Pause, Down, false, K::MTrun},
        {4, 9, false, Pause, Down, true, K::MTrun},
        {1, 2, false, Pause, Up, false, K::None},
        // Space and Backspace step on the way up, never on a made-up release.
        {1, 2, false, Space, Up, false, K::MTnext},
        {1, 2, false, Backspace, Up, false, K::MTpre},
        {1, 2, false, Space, Down, false, K::None},
        {1, 2, false, Backspace, Down, false, K::None},
        {1, 2, false, Space, Up, true, K::None},
        {1, 2, false, Backspace, Up, true, K::None},
        // Nothing shown yet, or fewer than two files: nothing to step through.
        {0, 5, false, Pause, Down, false, K::None},
        {0, 5, false, Space, Up, false, K::None},
        {1, 1, false, Pause, Down, false, K::None},
        {1, 1, false, Backspace, Up, false, K::None},
        {1, 0, false, Space, Up, false, K::None},
        // F2 leaves the in-window full screen; outside it the menu has it.
        {1, 2, true, F2, Down, false, K::Nor_screen},
        {0, 0, true, F2, Down, false, K::Nor_screen},
        {1, 2, false, F2, Down, false, K::None},
        {1, 2, true, F2, Up, false, K::None},
        // The keys keep working in the in-window full screen.
        {1, 2, true, Space, Up, false, K::MTnext},
        {1, 2, false, KeyA, Down, false, K::None},
        {1, 2, false, KeyA, Up, false, K::None},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoomLevel << ", " << c.listCount << " files, full screen "
                                        << c.windowedFullScreen << ", key " << c.keyCode
                                        << (c.pressed ? " down" : " up") << (c.autoRepeat ? " repeated" : ""));
        const KeyInput input{c.zoomLevel, c.listCount, c.windowedFullScreen, c.keyCode, c.pressed, c.autoRepeat};
        EXPECT_EQ(keyCommand(input), c.expected);
    }
}

} // namespace
} // namespace tervolo
