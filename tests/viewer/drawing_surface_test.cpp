#include "viewer/drawing_surface.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo {
namespace {

const QColor Red(Qt::red);
const QColor Blue(Qt::blue);
const QColor Black(Qt::black);

void drawRed(DrawingSurface &surface) { QPainter(&surface.canvas()).fillRect(0, 0, 20, 20, Red); }

// The pixels follow resizes and clears when they are next used; what they
// hold then is what they would have held had each step been carried out at
// once: the top-left corner kept through a grow, lost through a shrink or a
// clear, and new pixels in the back colour of their step's time.
TEST(DrawingSurface, PixelsAreWhatEveryStepAtOnceWouldHaveLeft)
{
    using Step = std::function<void(DrawingSurface &)>;
    const auto resize = [](int w, int h) { return Step([w, h](DrawingSurface &s) { s.resize(w, h); }); };
    const Step red = drawRed;
    const Step clear = [](DrawingSurface &s) { s.Cls(); };
    const Step blue = [](DrawingSurface &s) { s.setBackColor(Blue); };
    const struct {
        const char *name;
        std::vector<Step> steps;
        QColor atCorner;  // (5, 5)
        QColor inside;    // (15, 15): kept only through sizes that hold it
        QColor farCorner; // (55, 45) of the 60 x 50 end
    } cases[] = {
        {"a grow keeps the drawing", {red, resize(60, 50)}, Red, Red, Black},
        {"a shrink loses what it cuts", {red, resize(10, 10), resize(60, 50)}, Red, Black, Black},
        {"a clear loses everything", {red, clear, resize(60, 50)}, Black, Black, Black},
        {"a grow is filled in the colour of its time", {red, resize(60, 50), blue}, Red, Red, Black},
        {"a clear too", {red, clear, blue, resize(60, 50)}, Black, Black, Blue},
        {"a drawing after the clear stays", {clear, resize(60, 50), red}, Red, Red, Black},
        {"back to the same size keeps what no shrink cut",
         {resize(60, 50), red, resize(10, 10), resize(60, 50)},
         Red,
         Black,
         Black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface surface;
        surface.resize(40, 30);
        surface.show();
        surface.Cls();
        for (const Step &step : c.steps)
            step(surface);
        const QImage &pixels = surface.canvas();
        ASSERT_EQ(pixels.size(), QSize(60, 50));
        EXPECT_EQ(pixels.pixelColor(5, 5), c.atCorner);
        EXPECT_EQ(pixels.pixelColor(15, 15), c.inside);
        EXPECT_EQ(pixels.pixelColor(55, 45), c.farCorner);
    }
}

} // namespace
} // namespace tervolo
