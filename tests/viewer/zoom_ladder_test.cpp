/*
 * Unit tests of the zoom ladder and of the picture drag on their own, with no window. zoomStep is
 * checked for every level and command against the next level, the optional text for panel 5 and
 * the on, off or keep state of the three zoom commands. PictureDrag is checked over a press and a
 * release: whether the press grabs and where the frame's corner goes, including the cases that
 * move nothing.
 */
#include "viewer/picture_drag.h"
#include "viewer/zoom_ladder.h"

#include <gtest/gtest.h>

#include <string>

namespace tervolo {
namespace {

// Zoom in, actual size and zoom out as '+' on, '-' off, '.' left as it was.
std::string written(const ZoomCommandStates &states)
{
    std::string text;
    for (const Switch state : {states.zoomIn, states.actualSize, states.zoomOut})
        text += state == Switch::On ? '+' : state == Switch::Off ? '-' : '.';
    return text;
}

TEST(ZoomLadder, EachCommandStepsWithoutWrapAndSwitchesTheEnds)
{
    using C = ZoomCommand;
    const struct {
        int level;
        ZoomCommand command;
        int after;
        const char *panel; // nullptr: panel 5 left as it is
        const char *states;
    } cases[] = {
        {5, C::ZoomIn, 2, "50%", "+++"},    {2, C::ZoomIn, 1, "100%", "+-+"},   {1, C::ZoomIn, 3, "200%", ".++"},
        {3, C::ZoomIn, 6, "400%", "-++"},   {6, C::ZoomIn, 6, nullptr, "-++"},  {4, C::ZoomIn, 4, nullptr, ".++"},
        {0, C::ZoomIn, 0, nullptr, ".++"},  {6, C::ZoomOut, 3, "200%", "+++"},  {3, C::ZoomOut, 1, "100%", "+-+"},
        {1, C::ZoomOut, 2, "50%", "++."},   {2, C::ZoomOut, 5, "25%", "++-"},   {5, C::ZoomOut, 5, nullptr, "++-"},
        {4, C::ZoomOut, 4, nullptr, "++."}, {0, C::ZoomOut, 0, nullptr, "++."}, {4, C::Normal, 1, "100%", "+-+"},
        {1, C::Normal, 1, "100%", "+-+"},   {6, C::Normal, 1, "100%", "+-+"},   {0, C::Normal, 1, "100%", "+-+"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " command " << int(c.command));
        // Example: level 1 with ZoomIn gives level 3, "200%" and ".++"; levels 0 and 4 stay put
        // with no text, and Normal always gives level 1 and "100%".
        const ZoomStep step = zoomStep(c.level, c.command);
        EXPECT_EQ(step.level, c.after);
        EXPECT_EQ(step.zoomText.has_value(), c.panel != nullptr);
        if (c.panel && step.zoomText) {
            EXPECT_EQ(*step.zoomText, QString::fromLatin1(c.panel));
        }
        EXPECT_EQ(written(step.states), c.states);
    }
}

TEST(PictureDrag, TheLeftButtonAloneMovesTheFrameByThePointersDisplacement)
{
    const Qt::MouseButton L = Qt::LeftButton;
    const Qt::MouseButton R = Qt::RightButton;
    const struct {
        const char *name;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        int pressLevel, releaseLevel;
        QPointF corner, press, release;
        bool grabs;
        std::optional<QPoint> moved;
    } cases[] = {
        {"100%", L, L, 1, 1, {197, 147}, {10, 10}, {50, 0}, true, QPoint(237, 137)},
        {"400%, off the window", L, L, 6, 6, {-303, -403}, {500, 600}, {400, 700}, true, QPoint(-403, -303)},
        // The picture lay at (330, 222), its half-pixel place made whole.
        {"centred on a half pixel", L, L, 1, 1, {327.5, 219.5}, {10, 10}, {50, 0}, true, QPoint(367, 209)},
        {"released outside the frame", L, L, 2, 2, {100, 100}, {5, 5}, {-20, 300}, true, QPoint(75, 395)},
        {"before any picture", L, L, 0, 0, {10, 20}, {1, 1}, {3, 4}, true, QPoint(12, 23)},
        {"right button", R, R, 1, 1, {197, 147}, {10, 10}, {50, 0}, false, std::nullopt},
        {"left with the right held", L, L | R, 1, 1, {197, 147}, {10, 10}, {50, 0}, false, std::nullopt},
        {"fit level", L, L, 4, 4, {197, 147}, {10, 10}, {50, 0}, false, std::nullopt},
        {"list shown while held", L, L, 1, 4, {197, 147}, {10, 10}, {50, 0}, true, std::nullopt},
    };
    // The new corner is the old one plus release minus press: (197, 147) + (40, -10) = (237, 137);
    // from (327.5, 219.5) it is (367.5, 209.5), which comes out as (367, 209). The right button, a
    // left press with the right also held, and the fit level do not grab; a grab released once the
    // level is 4 moves nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PictureDrag drag;
        EXPECT_EQ(drag.press(c.button, c.held, c.pressLevel, c.press, c.corner), c.grabs);
        EXPECT_EQ(drag.release(c.releaseLevel, c.release), c.moved);
        // The release ended it: a later one moves nothing.
        EXPECT_FALSE(drag.dragging());
        // A second release with no press in between returns nothing, even at level 1.
        EXPECT_EQ(drag.release(1, c.release), std::nullopt);
    }
}

} // namespace
} // namespace tervolo
