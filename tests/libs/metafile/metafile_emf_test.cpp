#include "metafile_checks.h"
#include "support/metafile/metafile_fixtures.h"
#include "support/metafile/metafile_samples.h"

#include "libs/metafile/metafile.h"

#include <QFont>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace tervolo::test {
namespace {

struct Probe {
    int x;
    int y;
    QColor colour;
};

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Yellow(255, 255, 0), Magenta(255, 0, 255),
    Cyan(0, 255, 255), Black(0, 0, 0), White(255, 255, 255), DarkGreen(0, 128, 0), Grey(128, 128, 128);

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

TEST(MetafileEmf, ShapesAndBothFillModes)
{
    // clang-format off
    expectPixels(emfShapes(), {
        {35, 35, Red},      {5, 5, White},       // rectangle
        {95, 35, Green},    {72, 12, White},     // ellipse, outside its corner
        {155, 25, Blue},    {135, 55, White},    // triangle
        {35, 95, Yellow},   {11, 71, White},     // rounded corner left out
        {105, 85, Magenta}, {85, 105, White},    // pie: the upper right quarter
        {155, 80, Cyan},    {155, 110, White},   // chord: the upper half
        {15, 155, DarkGreen}, {35, 170, White},  // alternate: the inner square is a hole
        {75, 155, DarkGreen}, {95, 170, DarkGreen}, // winding: filled
        {160, 140, Black},  {140, 160, Black},   // line, polyline
        {155, 125, Black},  {155, 174, White},   // arc: the upper half only
    });
    // clang-format on
}

TEST(MetafileEmf, WindowViewportAndFixedMappingModes)
{
    // clang-format off
    expectPixels(emfMapping(), {
        {48, 48, Red}, {110, 48, White}, {48, 110, White},
        {130, 160, Blue}, {130, 110, White}, {180, 160, White},
    });
    // clang-format on
}

TEST(MetafileEmf, WorldTransformsSetAndModified)
{
    // clang-format off
    expectPixels(emfWorldTransform(), {
        {50, 50, Red}, {95, 50, White},
        {150, 110, Blue}, {170, 140, White},
        {20, 160, Green}, {20, 120, White}, {60, 160, White},
    });
    // clang-format on
}

TEST(MetafileEmf, RestoreGoesBackToTheSavedState)
{
    expectPixels(emfSaveRestore(), {{35, 35, Red}, {135, 135, White}});
}

TEST(MetafileEmf, PathsFillStrokeAndClip)
{
    // clang-format off
    expectPixels(emfPaths(), {
        {60, 40, Green}, {25, 90, White},
        {150, 50, Blue}, {110, 50, White}, {150, 120, White},
        {60, 150, Black}, {60, 160, White},
    });
    // clang-format on
}

TEST(MetafileEmf, IntersectAndExcludeClipping)
{
    expectPixels(emfClipping(), {{30, 30, Red}, {50, 50, White}, {150, 150, White}, {10, 10, White}});
}

TEST(MetafileEmf, TextAlignmentColourAndBackground)
{
    const QImage image = render(emfText());
    expectAlignedText(image);
    EXPECT_EQ(countNear(image, QRect(100, 100, 92, 92), Yellow), 0);
}

// Text far larger than the picture shows the part of its glyphs that falls
// on it: a full block with an em a thousand times the picture's size covers
// the picture, leaves it, or has its left edge where the font puts it, drawn
// or filled as a path.
TEST(MetafileEmf, TextFarLargerThanThePictureShowsThePartOnIt)
{
    constexpr int Em = 200000;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(4096);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QStringLiteral("\u2588"));
    const QRectF block = QTransform::fromScale(Em / 4096.0, Em / 4096.0).mapRect(glyph.boundingRect());
    ASSERT_GT(block.width(), 1000);
    ASSERT_GT(block.height(), 1000);
    const int baseline = int(std::nearbyint(96 - block.center().y()));
    const int edgeAt96 = int(std::nearbyint(96 - block.left()));
    const struct {
        const char *what;
        int x;
        QList<Probe> probes;
    } cases[] = {
        {"covering", int(std::nearbyint(96 - block.center().x())), {{2, 2, Red}, {189, 189, Red}, {96, 96, Red}}},
        {"beside", 200 - int(std::nearbyint(block.left())), {{2, 2, White}, {189, 189, White}, {96, 96, White}}},
        {"its edge on the picture", edgeAt96, {{90, 20, White}, {102, 20, Red}, {10, 170, White}, {180, 170, Red}}},
    };
    for (const auto &c : cases) {
        for (const bool asPath : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (asPath ? ", as a path" : ""));
            expectPixels(emfLetter("\u2588", -Em, {c.x, baseline}, asPath), c.probes);
        }
    }
}

TEST(MetafileEmf, BitmapsWithRasterOperations)
{
    // clang-format off
    expectPixels(emfBitmaps(), {
        {30, 30, Red}, {70, 30, Green}, {30, 70, Blue}, {70, 70, Yellow}, {95, 95, White},
        {120, 30, Cyan}, {160, 30, Black},   // SRCAND
        {120, 80, Blue}, {160, 80, Magenta}, // SRCPAINT
        {30, 130, Green},                    // PATCOPY
        {100, 110, Grey}, {102, 112, White}, // one pixel copied
    });
    // clang-format on
}

TEST(MetafileEmf, StockObjectsPalettesAndReusedSlots)
{
    const QImage image = render(emfObjects());
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixel(30, 30), Black));
    EXPECT_TRUE(near(image.pixel(80, 30), Blue));
    EXPECT_TRUE(near(image.pixel(130, 30), Green));
    // A cross hatch: black lines on the yellow background.
    EXPECT_GT(countNear(image, QRect(20, 70, 60, 60), Black), 200);
    EXPECT_GT(countNear(image, QRect(20, 70, 60, 60), Yellow), 1000);
}

} // namespace
} // namespace tervolo::test
