/*
 * Renders each WMF sample through the shared render fixture and checks chosen pixels against
 * expected colours within the tolerance of near. Text is checked with the shared
 * expectAlignedText.
 */
#include "metafile_checks.h"
#include "support/metafile/metafile_fixtures.h"
#include "support/metafile/metafile_samples.h"

#include "libs/metafile/metafile.h"

#include <gtest/gtest.h>

namespace tervolo::test {
namespace {

// One probed pixel position and the colour expected there.
struct Probe {
    int x;
    int y;
    QColor colour;
};

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Yellow(255, 255, 0), Magenta(255, 0, 255),
    Cyan(0, 255, 255), Black(0, 0, 0), White(255, 255, 255), DarkGreen(0, 128, 0);

// Stops at a null image or one that is not 192 x 192, since every probe assumes that size. Each
// mismatch reports the expected and actual colours as names.
void expectPixels(const QByteArray &file, const QList<Probe> &probes)
{
    const QImage image = render(file);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(192, 192));
    for (const Probe &p : probes) {
        const QRgb pixel = image.pixel(p.x, p.y);
        EXPECT_TRUE(near(pixel, p.colour))
            << "at (" << p.x << ", " << p.y << ") expected " << p.colour.name().toStdString() << ", got "
            << QColor(pixel).name().toStdString();
    }
}

// These probes are the same, pixel for pixel, as those of the EMF shapes test.
TEST(MetafileWmf, ShapesAndBothFillModes)
{
    // clang-format off
    expectPixels(wmfShapes(), {
        {35, 35, Red},      {5, 5, White},
        {95, 35, Green},    {72, 12, White},
        {155, 25, Blue},    {135, 55, White},
        {35, 95, Yellow},   {11, 71, White},
        {105, 85, Magenta}, {85, 105, White},
        {155, 80, Cyan},    {155, 110, White},
        {15, 155, DarkGreen}, {35, 170, White},
        {75, 155, DarkGreen}, {95, 170, DarkGreen},
        {160, 140, Black},  {140, 160, Black},
        {155, 125, Black},  {155, 174, White},
    });
    // clang-format on
}

TEST(MetafileWmf, FileWindowMapsOntoThePlaceableFrame)
{
    // The window set in the file must map onto the placeable frame. Red shows near the top-left
    // and bottom-right corners, with white between them.
    expectPixels(wmfMapping(), {{48, 48, Red}, {120, 48, White}, {168, 168, Red}, {120, 120, White}});
}

TEST(MetafileWmf, TextAlignmentColourAndBackground) { expectAlignedText(render(wmfText())); }

// Unlike the EMF bitmaps, the pattern blit at (30, 130) is blue and the one-pixel copy at (100,
// 110) is green.
TEST(MetafileWmf, DibBlitsAndPatternBlit)
{
    // clang-format off
    expectPixels(wmfBitmaps(), {
        {30, 30, Red}, {70, 30, Green}, {30, 70, Blue}, {70, 70, Yellow}, {95, 95, White},
        {120, 30, Cyan}, {160, 30, Black},
        {30, 130, Blue},
        {100, 110, Green}, {102, 112, White},
    });
    // clang-format on
}

// (30, 30) is red while (50, 50) and (10, 10) stay white, and blue shows at (150, 150) while (110,
// 110) stays white.
TEST(MetafileWmf, RegionClipExclusionAndReusedSlots)
{
    // clang-format off
    expectPixels(wmfObjectsAndClipping(), {
        {30, 30, Red}, {50, 50, White}, {10, 10, White}, {110, 110, White},
        {150, 150, Blue},
    });
    // clang-format on
}

} // namespace
} // namespace tervolo::test
