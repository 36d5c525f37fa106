#include "modes/thumbnail_page_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace tervolo {
namespace {

// Counts the loads and tags each thumbnail with its index, so a box whose
// picture came from the wrong entry shows.
class CountingLoader : public ThumbnailLoader {
public:
    QImage thumbnail(int index, const QString &name) override
    {
        loaded.push_back(index);
        EXPECT_EQ(name, nameOf(index));
        QImage image(1, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, QRgb(0xFF000000u | quint32(index)));
        return image;
    }
    // What a loader is told in advance must be exactly what it is then asked
    // for: a parallel loader decodes the announced files before the asks.
    void upcoming(const QList<Entry> &entries) override
    {
        for (const Entry &e : entries) {
            announced.push_back(e.first);
            EXPECT_EQ(e.second, nameOf(e.first));
        }
    }
    void progress(int value) override
    {
        lastProgress = value;
        progressed.push_back(value);
    }

    static QString nameOf(int index) { return QStringLiteral("pic%1.jpg").arg(index, 3, 10, QLatin1Char('0')); }
    int takeLoads()
    {
        EXPECT_EQ(announced, loaded);
        const int n = int(loaded.size());
        loaded.clear();
        announced.clear();
        return n;
    }

    std::vector<int> loaded;
    std::vector<int> announced;
    std::vector<int> progressed;
    int lastProgress = -1;
};

QStringList names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << CountingLoader::nameOf(i);
    return list;
}

// Box k shows entry firstShown + k, with its own name and picture, up to
// lastShown; the boxes after it are blank.
void expectPageInvariant(const ThumbnailPageModel &page)
{
    for (int k = 0; k < ThumbnailPageModel::BoxCount; ++k) {
        SCOPED_TRACE(testing::Message() << "box " << k);
        const ThumbnailBox &b = page.box(k);
        const int index = page.firstShown() + k;
        if (index <= page.lastShown()) {
            EXPECT_EQ(b.index, index);
            EXPECT_EQ(b.label, CountingLoader::nameOf(index));
            ASSERT_FALSE(b.picture.isNull());
            EXPECT_EQ(b.picture.pixel(0, 0) & 0xFFFFFF, quint32(index));
            EXPECT_EQ(page.chosenName(k), CountingLoader::nameOf(index));
        } else {
            EXPECT_EQ(b.index, -1);
            EXPECT_TRUE(b.label.isEmpty());
            EXPECT_TRUE(b.picture.isNull());
            EXPECT_EQ(page.chosenName(k), std::nullopt); // a double-click there does nothing
        }
    }
}

TEST(ThumbnailPage, OpensAtTheRowOfTheSelection)
{
    const struct {
        int count;
        int selected;
        int firstShown;
        int lastShown;
        int loads;
        int sliderMaximum;
        int sliderValue;
        bool scrolling;
    } cases[] = {
        {0, -1, 0, -1, 0, 0, 0, false},     {1, 0, 0, 0, 1, 1, 0, false}, // one entry still gets the range 0..1
        {20, 13, 0, 19, 20, 19, 19, false}, {21, 20, 20, 20, 1, 20, 20, true},
        {25, 7, 5, 24, 20, 24, 24, true},   {30, 27, 25, 29, 5, 29, 29, true},
        {23, -1, 0, 19, 20, 22, 19, true},  {23, 40, 0, 19, 20, 22, 19, true}, // a stale selection counts as none
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries, selected " << c.selected);
        CountingLoader loader;
        ThumbnailPageModel page(loader);
        page.open(names(c.count), c.selected);
        EXPECT_EQ(page.firstShown(), c.firstShown);
        EXPECT_EQ(page.lastShown(), c.lastShown);
        EXPECT_EQ(loader.takeLoads(), c.loads);
        EXPECT_EQ(page.sliderMaximum(), c.sliderMaximum);
        EXPECT_EQ(page.sliderValue(), c.sliderValue);
        EXPECT_EQ(page.scrollingEnabled(), c.scrolling);
        EXPECT_EQ(loader.lastProgress, 20);
        expectPageInvariant(page);
    }
}

enum class Op { Up, Down, Slider };

struct Step {
    Op op;
    int value; // the slider's new value
    bool changed;
    int firstShown;
    int lastShown;
    int sliderValue;
    int loads;
};

TEST(ThumbnailPage, RowMovesReuseTheRowsInViewAndSliderRebuilds)
{
    const struct {
        int count;
        int selected;
        std::vector<Step> steps;
    } cases[] = {
        {21,
         20,
         {{Op::Up, 0, true, 15, 20, 20, 5},
          {Op::Down, 0, false, 15, 20, 20, 0},
          {Op::Up, 0, true, 10, 20, 15, 5},
          {Op::Down, 0, false, 10, 20, 15, 0}}},
        {30, 27, {{Op::Up, 0, true, 20, 29, 25, 5}, {Op::Down, 0, false, 20, 29, 25, 0}}},
        {25,
         7,
         {{Op::Down, 0, false, 5, 24, 24, 0},
          {Op::Up, 0, true, 0, 19, 5, 5},
          {Op::Up, 0, false, 0, 19, 5, 0},
          {Op::Down, 0, true, 5, 24, 24, 5}}},
        // The last row comes in part-filled and stops at the list's end.
        {23, 0, {{Op::Down, 0, true, 5, 22, 22, 3}, {Op::Down, 0, false, 5, 22, 22, 0}}},
        {100,
         0,
         {{Op::Down, 0, true, 5, 24, 24, 5},
          {Op::Down, 0, true, 10, 29, 29, 5},
          {Op::Slider, 29, false, 10, 29, 29, 0}, // the value it already follows
          {Op::Slider, 24, true, 20, 39, 24, 20}, // the value before the move
          {Op::Slider, 99, true, 95, 99, 99, 5},
          {Op::Down, 0, false, 95, 99, 99, 0},
          {Op::Up, 0, true, 90, 99, 95, 5},
          {Op::Slider, 0, true, 0, 19, 0, 20}}},
    };
    for (const auto &c : cases) {
        CountingLoader loader;
        ThumbnailPageModel page(loader);
        page.open(names(c.count), c.selected);
        loader.takeLoads();
        int stepNumber = 0;
        for (const Step &s : c.steps) {
            SCOPED_TRACE(testing::Message() << c.count << " entries, step " << ++stepNumber);
            bool changed = false;
            switch (s.op) {
            case Op::Up: changed = page.moveUp(); break;
            case Op::Down: changed = page.moveDown(); break;
            case Op::Slider: changed = page.sliderMoved(s.value); break;
            }
            EXPECT_EQ(changed, s.changed);
            EXPECT_EQ(page.firstShown(), s.firstShown);
            EXPECT_EQ(page.lastShown(), s.lastShown);
            EXPECT_EQ(page.sliderValue(), s.sliderValue);
            EXPECT_EQ(loader.takeLoads(), s.loads);
            expectPageInvariant(page);
        }
    }
}

std::vector<int> counting(int from, int to)
{
    std::vector<int> values;
    for (int v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const std::vector<int> &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What the progress bar shows, value by value: a build counts each box as
// the list moves on and each blank box; a move down counts the fifteen boxes
// shifting up (0 to 14), then the boxes of the row coming in (15 to 19); a
// move up jumps to 15 once the boxes have shifted down, then adds one per
// box loaded. Every change ends at 20.
TEST(ThumbnailPage, TheProgressCountsEachStepOfABuildOrAMove)
{
    const struct {
        const char *what;
        int count;
        int selected;
        std::optional<Op> op;
        std::vector<int> values;
    } cases[] = {
        {"build of a full page", 30, 0, std::nullopt, joined({counting(1, 19), {20}})},
        {"build of seven files", 7, 3, std::nullopt, joined({counting(1, 6), counting(8, 20), {20}})},
        {"build of an empty list", 0, -1, std::nullopt, joined({counting(1, 20), {20}})},
        {"down to a full row", 30, 0, Op::Down, joined({counting(0, 14), counting(15, 19), {20}})},
        {"down to the last three files", 23, 0, Op::Down, joined({counting(0, 14), counting(15, 17), {20}})},
        {"up", 30, 27, Op::Up, joined({{15}, counting(16, 20), {20}})},
        {"slider", 30, 0, Op::Slider, joined({counting(1, 19), {20}})},
        {"down with nothing below", 20, 0, Op::Down, {}},
        {"up on the first row", 30, 3, Op::Up, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CountingLoader loader;
        ThumbnailPageModel page(loader);
        page.open(names(c.count), c.selected);
        if (c.op) {
            loader.progressed.clear();
            switch (*c.op) {
            case Op::Up: page.moveUp(); break;
            case Op::Down: page.moveDown(); break;
            case Op::Slider: page.sliderMoved(7); break;
            }
        }
        EXPECT_EQ(loader.progressed, c.values);
    }
}

TEST(ThumbnailPage, EmptyListIgnoresEveryMove)
{
    CountingLoader loader;
    ThumbnailPageModel page(loader);
    page.open({}, -1);
    EXPECT_FALSE(page.moveDown());
    EXPECT_FALSE(page.moveUp());
    EXPECT_FALSE(page.sliderMoved(3));
    EXPECT_EQ(loader.takeLoads(), 0);
    expectPageInvariant(page);
}

// Looks at the page each time a thumbnail is asked for: every box after the
// one asked for, up to the last one the change loads, must be blank by
// then, and the loader told so before the first ask.
class WatchingLoader : public ThumbnailLoader {
public:
    QImage thumbnail(int index, const QString &) override
    {
        EXPECT_TRUE(told) << "entry " << index << " asked for before the boxes were emptied";
        for (int k = index - page->firstShown() + 1; k <= lastLoadedBox; ++k) {
            const ThumbnailBox &b = page->box(k);
            if (b.index != -1 || !b.label.isEmpty() || !b.picture.isNull())
                stale << QStringLiteral("%1 in box %2").arg(b.label).arg(k);
        }
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    void cleared() override { told = true; }

    const ThumbnailPageModel *page = nullptr;
    int lastLoadedBox = ThumbnailPageModel::BoxCount - 1;
    bool told = false;
    QStringList stale; // names shown by boxes still waiting for their turn
};

QStringList namesStarting(const QString &start, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << start + QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    return list;
}

// A build empties the whole page before its first load, the last folder's
// page or a page far from the slider's new place alike; a row move empties
// the row coming in.
TEST(ThumbnailPage, BoxesAboutToBeLoadedAreBlankWhateverThePageShowedBefore)
{
    const struct {
        const char *what;
        std::function<void(ThumbnailPageModel &)> change;
        int lastLoadedBox;
    } steps[] = {
        {"first folder", [](ThumbnailPageModel &p) { p.open(namesStarting(QStringLiteral("s"), 30), 0); }, 19},
        {"another folder", [](ThumbnailPageModel &p) { p.open(namesStarting(QStringLiteral("t"), 30), 7); }, 19},
        {"down", [](ThumbnailPageModel &p) { p.moveDown(); }, 19},
        {"slider jump", [](ThumbnailPageModel &p) { p.sliderMoved(27); }, 19},
        {"up", [](ThumbnailPageModel &p) { p.moveUp(); }, 4},
        {"slider back", [](ThumbnailPageModel &p) { p.sliderMoved(3); }, 19},
    };
    WatchingLoader loader;
    ThumbnailPageModel page(loader);
    loader.page = &page;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        loader.told = false;
        loader.lastLoadedBox = s.lastLoadedBox;
        s.change(page);
        EXPECT_TRUE(loader.told);
        EXPECT_EQ(loader.stale.join(QStringLiteral(", ")).toStdString(), "");
        loader.stale.clear();
    }
    page.reset();
    for (int k = 0; k < ThumbnailPageModel::BoxCount; ++k)
        EXPECT_EQ(page.chosenName(k), std::nullopt) << "box " << k;
    EXPECT_EQ(page.count(), 0);
}

TEST(ThumbnailGeometry, ShrinksByTheLargerRatioNeverEnlargesAndCentres)
{
    const QSizeF box(ThumbnailBoxWidthTwips, ThumbnailBoxHeightTwips);
    const struct {
        QSizeF picture;
        QSizeF inner;
        QRectF placed;
    } cases[] = {
        {{2430, 1710}, box, {0, 0, 1215, 855}},
        {{2430, 855}, box, {0, 213.75, 1215, 427.5}},
        {{1215, 1710}, box, {303.75, 0, 607.5, 855}},
        {{600, 400}, box, {307.5, 227.5, 600, 400}},
        // The scale is taken against the outer size, the centring on the inner.
        {{2430, 1710}, {1155, 795}, {-30, -30, 1215, 855}},
        {{600, 400}, {1155, 795}, {277.5, 197.5, 600, 400}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(thumbnailPlacement(c.picture, box, c.inner), c.placed);
    }
}

TEST(ThumbnailGeometry, AReducedDecodeIsPlacedByTheNaturalSize)
{
    const QColor background(Qt::darkGray);
    QImage decoded(20, 5, QImage::Format_RGB32); // a quarter-size decode of 80 x 20
    decoded.fill(Qt::red);
    const QImage wide = composeThumbnail(decoded, {160, 40}, {80, 60}, {80, 60}, background);
    ASSERT_EQ(wide.size(), QSize(80, 60));
    // Shrunk by 2 to 80 x 20, rows 20 to 40.
    EXPECT_EQ(wide.pixelColor(40, 30), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(40, 15), background);
    EXPECT_EQ(wide.pixelColor(40, 45), background);

    // Small pictures keep their natural size.
    const QImage small = composeThumbnail(decoded, {20, 5}, {80, 60}, {80, 60}, background);
    EXPECT_EQ(small.pixelColor(40, 30), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(25, 30), background);
    EXPECT_EQ(small.pixelColor(40, 25), background);

    const QImage none = composeThumbnail(QImage(), {160, 40}, {80, 60}, {80, 60}, background);
    EXPECT_EQ(none.pixelColor(40, 30), background);
}

} // namespace
} // namespace tervolo
