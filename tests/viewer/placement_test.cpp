/*
 * Table-driven tests for four areas: where a picture is placed on the drawing surface at each zoom
 * level, how the status panel texts are formatted, how the stored window texts are parsed, and how
 * a window corner is kept on the work area and written back. placePicture takes a level, a picture
 * size and a ViewGeometry, and returns an optional placement. The placement carries a rounded
 * rect, a frame, an exact rect, a scale, a fit ratio and an optional zoom text. Only level 4
 * shrinks the picture to fit beside the list, so only the fit tests look at the exact rect and the
 * fit ratio.
 */
#include "viewer/placement.h"
#include "viewer/status_texts.h"
#include "viewer/window_settings.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

struct PlaceCase {
    int level;
    QSizeF picture;
    QSizeF surface;
    QRect whole;
    // The frame comes from the unrounded rect, not from whole: at level 5 the exact top is 200 -
    // 12.5 = 187.5, so the frame top is 187.5 - 3 = 184.5 while whole's top is rounded to 188.
    QRectF frame;
    double scale;
    const char *zoomText; // nullptr: panel 5 untouched
};

TEST(Placement, EachLevelCentresAndMakesWholeSeparately)
{
    // Levels 1, 2, 3, 5 and 6 scale by 1, 0.5, 2, 0.25 and 4. Only the unscaled level 1 sets a
    // zoom text. Halves round to the even neighbour.
    const PlaceCase cases[] = {
        {1, {200, 100}, {600, 400}, {200, 150, 200, 100}, {197, 147, 207, 107}, 1, "100%"},
        {2, {200, 100}, {600, 400}, {250, 175, 100, 50}, {247, 172, 107, 57}, 0.5, nullptr},
        {3, {200, 100}, {600, 400}, {100, 100, 400, 200}, {97, 97, 407, 207}, 2, nullptr},
        {5, {200, 100}, {600, 400}, {275, 188, 50, 25}, {272, 184.5, 57, 32}, 0.25, nullptr},
        {6, {300, 300}, {600, 400}, {-300, -400, 1200, 1200}, {-303, -403, 1207, 1207}, 4, nullptr},
        // 101/2 - 50/2 = 25.5 goes to 26; 51/2 - 25/2 = 13 exactly.
        {1, {50, 25}, {101, 51}, {26, 13, 50, 25}, {22.5, 10, 57, 32}, 1, "100%"},
        // 103/2 - 50/2 = 26.5 goes to 26 (the even neighbour).
        {1, {50, 25}, {103, 51}, {26, 13, 50, 25}, {23.5, 10, 57, 32}, 1, "100%"},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(c.level);
        const auto p = placePicture(c.level, c.picture, ViewGeometry{c.surface, 129, 28, 22});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->whole, c.whole);
        EXPECT_EQ(p->frame, c.frame);
        EXPECT_DOUBLE_EQ(p->displayScale, c.scale);
        // Checks that the zoom text is present exactly when the case expects one, before its value
        // is compared.
        EXPECT_EQ(p->zoomText.has_value(), c.zoomText != nullptr);
        if (c.zoomText) {
            EXPECT_EQ(*p->zoomText, QString::fromLatin1(c.zoomText));
        }
    }
    // Any level outside the tested ones, here 0, 7 and -1, must give an empty result rather than a
    // placement.
    for (int level : {0, 7, -1})
        EXPECT_FALSE(placePicture(level, {10, 10}, ViewGeometry{{600, 400}, 129, 28, 22}));
}

TEST(Placement, FitShrinksLeftOfTheList)
{
    // Usable height 400 - 28 - 22 - 20 = 330, usable width 800 - 129 - 50 = 621.
    const ViewGeometry view{{800, 400}, 129, 28, 22};
    // The ratio is the larger of height over usable height and width over usable width: 990 / 330
    // = 3 gives "33%", and 1242 / 621 = 2 gives "50%". A ratio below 1, as in 200 / 330, still
    // shows "100%", so a small picture is never enlarged.
    const struct {
        QSizeF picture;
        const char *text;
        double ratio;
    } cases[] = {
        {{300, 200}, "100%", 200.0 / 330},
        {{300, 990}, "33%", 3},
        {{300, 528}, "62%", 1.6},
        {{1242, 100}, "50%", 2},
    };
    for (const auto &c : cases) {
        const auto p = placePicture(4, c.picture, view);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p->zoomText, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(p->fitRatio, c.ratio);
        // Centred on the space left of the list, vertically on the whole area.
        EXPECT_NEAR(p->exact.center().x(), (800 - 129) / 2.0, 1e-9);
        EXPECT_NEAR(p->exact.center().y(), 200, 1e-9);
    }
    const auto fits = placePicture(4, {300, 200}, view);
    EXPECT_EQ(fits->whole, QRect(186, 100, 300, 200)); // 335.5 - 150 = 185.5 goes to 186
    EXPECT_DOUBLE_EQ(fits->displayScale, 1);
    const auto third = placePicture(4, {300, 990}, view);
    EXPECT_DOUBLE_EQ(third->displayScale, 1.0 / 3);
    // At a ratio of 3, the 300 x 990 picture becomes 100 x 330 and fills the usable height
    // exactly.
    EXPECT_EQ(third->whole.size(), QSize(100, 330));
}

TEST(Placement, NoUsableRoomDrawsUnshrunk)
{
    // 179 wide leaves 179 - 129 - 50 = 0 usable width, and 70 high leaves 70 - 28 - 22 - 20 = 0
    // usable height. The smaller surfaces give negative room, and every case must still draw at
    // full size.
    for (const QSizeF surface : {QSizeF(179, 400), QSizeF(800, 70), QSizeF(100, 50), QSizeF(0, 0)}) {
        // 700 x 200 is wider than any usable width here.
        const auto p = placePicture(4, {700, 200}, ViewGeometry{surface, 129, 28, 22});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->whole.size(), QSize(700, 200)) << surface.width() << "x" << surface.height();
        EXPECT_EQ(*p->zoomText, QStringLiteral("100%"));
    }
}

TEST(StatusTexts, PanelsUseTheSignedNumberForm)
{
    // Bytes are divided by 1024 and halves go to the even number: 1536 gives 1.5, which becomes 2;
    // 2560 gives 2.5, which becomes 2. A non-negative number takes a leading space, where a minus
    // sign would go.
    const std::pair<qint64, const char *> sizes[] = {
        {512, " 0 KB"}, {1536, " 2 KB"}, {2560, " 2 KB"}, {40000000, " 39062 KB"}, {2500, " 2 KB"}, {0, " 0 KB"},
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(sizePanelText(kilobytesOf(bytes)), QString::fromLatin1(text)) << bytes;
    EXPECT_EQ(sizePanelText(-5), QStringLiteral("-5 KB"));
    // The index counts from 0 and is shown one higher, so -1, meaning no selection, shows as 0.
    EXPECT_EQ(positionPanelText(2, 12), QStringLiteral(" 3/ 12"));
    EXPECT_EQ(positionPanelText(-1, 4), QStringLiteral(" 0/ 4"));
    const std::pair<double, const char *> times[] = {
        {0.04, "Loaded in: 0.04 sec"}, {0.25, "Loaded in: 0.25 sec"}, {1.5, "Loaded in: 1.5 sec"},
        {2, "Loaded in: 2 sec"},       {0, "Loaded in: 0 sec"},       {0.001, "Loaded in: 0.001 sec"},
    };
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(loadTimeText(seconds), QString::fromLatin1(text)) << seconds;
    // For "photo.jpeg" the panel shows only the final three characters, "peg".
    EXPECT_EQ(extensionPanelText(QStringLiteral("photo.jpeg")), QStringLiteral("peg"));
}

TEST(WindowSettings, EachValueAppliesOnlyWhenItParses)
{
    // The fields, in order, are width, interval, back colour, height, top, folder and left. " 1500
    // " parses despite its spaces, while "abc" and "12x" leave their fields empty.
    StoredWindowTexts texts{QStringLiteral("9000"), QStringLiteral("0"),      QStringLiteral("255"),
                            QStringLiteral("abc"),  QStringLiteral(" 1500 "), QStringLiteral("/pics/"),
                            QStringLiteral("12x")};
    WindowSettings s = parseWindowSettings(texts);
    EXPECT_EQ(s.width, 9000);
    EXPECT_FALSE(s.slideInterval) << "interval 0 would spin the timer";
    EXPECT_EQ(s.backColor, 255u);
    EXPECT_FALSE(s.height);
    EXPECT_EQ(s.top, 1500);
    EXPECT_EQ(s.inDir, QStringLiteral("/pics/"));
    EXPECT_FALSE(s.left);

    // An interval parses only from 1 to 65535. "1.5" rounds to 2, and an empty text gives nothing.
    const std::pair<const char *, std::optional<int>> intervals[] = {
        {"1", 1}, {"65535", 65535}, {"65536", std::nullopt}, {"-5", std::nullopt}, {"1.5", 2}, {"", std::nullopt},
    };
    for (const auto &[text, expected] : intervals) {
        texts.slideInterval = QString::fromLatin1(text);
        EXPECT_EQ(parseWindowSettings(texts).slideInterval, expected) << text;
    }
    // 16777216 is one past 0xFFFFFF, so it is rejected as a back colour.
    texts.backColor = QStringLiteral("16777216");
    EXPECT_FALSE(parseWindowSettings(texts).backColor);
    EXPECT_FALSE(parseWindowSettings(StoredWindowTexts{}).inDir);
}

TEST(WindowSettings, CornerStaysOnTheWorkArea)
{
    const QRect work(0, 0, 1280, 800); // three quarters: 960 x 600 pixels
    const struct {
        double left, top, wantLeft, wantTop;
    } cases[] = {
        {1500, 1500, 1500, 1500}, {-15, 1500, 0, 1500}, {14400, 9000, 14400, 9000},
        {14415, 9015, 0, 0},      {0, -1, 0, 0},        {99999, 0, 0, 0},
    };
    // 14400 x 9000 is fifteen times the 960 x 600 three-quarter size and is kept, while 14415 x
    // 9015 puts both values at 0. A left of -15 becomes 0 with its top kept; a top of -1 or a left
    // of 99999 sends the corner to 0, 0.
    for (const auto &c : cases) {
        const auto [left, top] = placeOnScreen(c.left, c.top, work);
        EXPECT_EQ(left, c.wantLeft) << c.left;
        EXPECT_EQ(top, c.wantTop) << c.top;
    }
}

TEST(WindowSettings, StoredInTheirOrderAsNumberTexts)
{
    // The arguments come in key order and are written as decimal text: 0xFF is stored as "255",
    // and 8640.5 keeps its fraction.
    const auto values = windowSettingsToStore(10815, 8640.5, 1000, 0xFF, 0, 150, QStringLiteral("/home/u/Pictures/"));
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("Window Width"), QStringLiteral("10815")},
        {QStringLiteral("Window Height"), QStringLiteral("8640.5")},
        {QStringLiteral("Slide interval"), QStringLiteral("1000")},
        {QStringLiteral("Back color"), QStringLiteral("255")},
        {QStringLiteral("Window Top"), QStringLiteral("0")},
        {QStringLiteral("Window Left"), QStringLiteral("150")},
        {QStringLiteral("InDir"), QStringLiteral("/home/u/Pictures/")},
    };
    EXPECT_EQ(values, expected);
}

} // namespace
} // namespace tervolo
