/*
 * Tests the picture preparer, which decodes pictures ahead on a worker and hands each one over
 * once through take or load. CountingDecoder serves as the preparer's decoder. It counts decodes
 * per path and can hold one path's decode at a gate until the test opens it or the preparer sets
 * its cancel flag. That lets a test catch the worker mid-decode. Each Preparing test writes
 * pictures into a temporary folder, calls prepare, then usually waitUntilIdle before checking
 * held, take and load, so results are read once the worker has settled.
 */
#include "platform/picture/picture_preparer.h"

#include "libs/runtime/runtime_error.h"

#include "support/pictures.h"
#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace tervolo {
namespace {

// Decodes on the loader's own roads and counts each file's decodes. A file
// held at the gate waits there, once started, until the gate opens or its
// decode is abandoned.
class CountingDecoder {
public:
    // The lambda captures this, so this object must outlive the preparer that calls it.
    PicturePreparer::Decoder decoder()
    {
        return [this](const QString &path, const PictureRequest &request, const std::atomic_bool &cancel) {
            return decode(path, request, cancel);
        };
    }
    // Locks because the worker increments counts at the same time; a path never decoded reads as
    // 0.
    int count(const QString &path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_counts.find(path);
        return found == m_counts.end() ? 0 : found->second;
    }
    // Call before prepare: the worker reads m_held without the mutex.
    void hold(const QString &path) { m_held = path; }
    bool started() const { return m_started; }
    void open() { m_open = true; }
    bool sawCancel() const { return m_sawCancel; }

private:
    // The count rises before the gate, so a held decode is already counted once started() is true;
    // a decode released by cancel still goes on to LoadPicture.
    std::optional<Picture> decode(const QString &path, const PictureRequest &request, const std::atomic_bool &cancel)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_counts[path];
        }
        if (path == m_held) {
            m_started = true;
            while (!m_open && !cancel)
                std::this_thread::yield();
            // True when cancel was set as the wait ended, even if the gate had opened too.
            m_sawCancel = cancel.load();
        }
        return LoadPicture(path, request, LoadRoads::OwnOnly);
    }

    // Mutable so the const count() can lock it.
    mutable std::mutex m_mutex;
    std::map<QString, int> m_counts;
    QString m_held;
    std::atomic_bool m_started{false};
    std::atomic_bool m_open{false};
    std::atomic_bool m_sawCancel{false};
};

// Spins with no timeout: a condition that never holds hangs the test.
void waitUntil(const std::function<bool()> &condition)
{
    while (!condition())
        std::this_thread::yield();
}

class Preparing : public ::testing::Test {
protected:
    // Overwrites any earlier file of that name; 400x300 unless a size is given.
    QString picture(const char *name, const QColor &color, QSize size = {400, 300})
    {
        const QString path = dir.filePath(QLatin1String(name));
        test::writePicture(path, size, color);
        return path;
    }

    QTemporaryDir dir;
    CountingDecoder counting;
    // Declared after counting, so it is destroyed first and never calls a destroyed decoder.
    PicturePreparer preparer{counting.decoder()};
};

// Traced: 1 of 3 without wrap gives the next, 2, then the previous, 0; 2 of 3 with wrap gives 0
// then 1; 1 of 2 with wrap has 0 on both sides, listed once; an index out of range or a count of 0
// gives none.
TEST(PictureNeighbours, AreTheNextThenThePreviousAndGoRoundOnlyWhenAsked)
{
    const struct {
        int index;
        int count;
        bool wrap;
        std::vector<int> neighbours;
    } cases[] = {
        {0, 3, false, {1}}, {1, 3, false, {2, 0}}, {2, 3, false, {1}}, {2, 3, true, {0, 1}}, {1, 2, true, {0}},
        {0, 1, true, {}},   {-1, 3, true, {}},     {3, 3, false, {}},  {0, 0, true, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(neighbourIndexes(c.index, c.count, c.wrap), c.neighbours)
            << c.index << " of " << c.count << (c.wrap ? " round" : "");
}

// An empty request means no bound: it covers every request. A bounded one covers an empty one
// never, and a bounded one only within both bounds, so 800x600 covers 640x600 but not 801x600.
TEST(PictureNeighbours, APictureServesAUseNoLargerThanItWasDecodedFor)
{
    const struct {
        PictureRequest had;
        PictureRequest wanted;
        bool covers;
    } cases[] = {
        {{}, {}, true},
        {{}, {800, 600}, true},
        {{800, 600}, {800, 600}, true},
        {{800, 600}, {640, 600}, true},
        {{800, 600}, {801, 600}, false},
        {{800, 600}, {800, 601}, false},
        {{800, 600}, {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(requestCovers(c.had, c.wanted), c.covers)
            << c.had.maxWidth << "x" << c.had.maxHeight << " for " << c.wanted.maxWidth << "x" << c.wanted.maxHeight;
}

TEST_F(Preparing, APreparedPictureIsHandedOverOnceAndNotDecodedAgain)
{
    const QString a = picture("a.bmp", Qt::blue, {640, 480});
    const QString b = picture("b.jpg", Qt::red);
    preparer.prepare({a, b}, {160, 120});
    preparer.waitUntilIdle();
    EXPECT_EQ(preparer.held(), 2);
    // The count of all decodes so far; load and take below must leave it unchanged.
    const int decodes = picturesDecoded();
    const PreparedPicture first = preparer.load(a, {160, 120});
    EXPECT_EQ(first.picture.size(), QSize(640, 480));
    EXPECT_EQ(first.picture.raster().size(), QSize(160, 120));
    EXPECT_EQ(first.picture.raster().pixelColor(80, 60), QColor(Qt::blue));
    // Prepared for 160x120, asked for 100x75: covered, so it is handed over as it is.
    const std::optional<PreparedPicture> second = preparer.take(b, {100, 75});
    ASSERT_TRUE(second);
    EXPECT_EQ(picturesDecoded(), decodes) << "handed over, not decoded again";
    EXPECT_EQ(second->picture.raster().pixel(10, 10), LoadPicture(b).raster().pixel(10, 10));
    EXPECT_FALSE(preparer.take(a, {160, 120})) << "handed over, not kept";
    EXPECT_EQ(preparer.held(), 0);
    EXPECT_EQ(counting.count(a), 1);
    EXPECT_EQ(counting.count(b), 1);
}

// Prepared for 160x120 but asked for 320x240: not covered, so take returns nothing, drops the
// picture, and load decodes at the larger size.
TEST_F(Preparing, APictureForASmallerWindowIsLeftToTheAsker)
{
    const QString a = picture("a.jpg", Qt::blue, {640, 480});
    preparer.prepare({a}, {160, 120});
    preparer.waitUntilIdle();
    EXPECT_FALSE(preparer.take(a, {320, 240}));
    EXPECT_EQ(preparer.held(), 0) << "what serves no step is not kept";
    EXPECT_EQ(preparer.load(a, {320, 240}).picture.raster().size(), QSize(320, 240));
}

TEST_F(Preparing, AskedForWhileUnderWayItIsWaitedFor)
{
    const QString a = picture("a.bmp", Qt::green);
    counting.hold(a);
    preparer.prepare({a}, {});
    waitUntil([&] { return counting.started(); });
    // Opens the gate only once take is blocked waiting. This shows take waits for the decode under
    // way instead of decoding again, which keeps the count at 1.
    std::thread opener([&] {
        waitUntil([&] { return preparer.waiting(); });
        counting.open();
    });
    const std::optional<PreparedPicture> taken = preparer.take(a, {});
    opener.join();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->picture.raster().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(counting.count(a), 1);
}

// With a held at the gate the worker has not reached b. Taking b removes it from the work, so the
// worker never decodes it and only a stays held.
TEST_F(Preparing, AskedForBeforeTheWorkerBeganItIsLeftToTheAsker)
{
    const QString a = picture("a.jpg", Qt::green);
    const QString b = picture("b.jpg", Qt::red);
    counting.hold(a);
    preparer.prepare({a, b}, {});
    waitUntil([&] { return counting.started(); });
    EXPECT_FALSE(preparer.take(b, {}));
    counting.open();
    preparer.waitUntilIdle();
    EXPECT_EQ(counting.count(b), 0) << "the asker decodes it, the worker does not";
    EXPECT_EQ(preparer.held(), 1);
}

// b is prepared and kept first. The third prepare drops a, whose cancel flag ends the gate's wait,
// while b stays without a second decode and c is decoded.
TEST_F(Preparing, WhatIsNoLongerWantedIsAbandonedAndWhatStillIsStays)
{
    const QString a = picture("a.jpg", Qt::green);
    const QString b = picture("b.jpg", Qt::red);
    const QString c = picture("c.jpg", Qt::blue);
    preparer.prepare({b}, {});
    preparer.waitUntilIdle();
    counting.hold(a);
    preparer.prepare({a, b}, {});
    waitUntil([&] { return counting.started(); });
    preparer.prepare({b, c}, {});
    preparer.waitUntilIdle();
    EXPECT_TRUE(counting.sawCancel()) << "the decode no longer wanted is abandoned";
    EXPECT_FALSE(preparer.take(a, {}));
    EXPECT_TRUE(preparer.take(b, {}));
    EXPECT_TRUE(preparer.take(c, {}));
    EXPECT_EQ(counting.count(b), 1) << "kept across the new choice";
}

// The file's modification time, to the nanosecond.
timespec modifiedAt(const QString &path)
{
    // st_mtim carries the modification time with nanoseconds.
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mtim;
}

void setModified(const QString &path, timespec when)
{
    const timespec times[2] = {when, when};
    // Sets access and modification time alike, following a link at the name.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Traced: "another size" keeps the old modification time, so only size differs. "Replaced" writes
// the same 400x300 bitmap with the same time, so only the file behind the name differs.
TEST_F(Preparing, APictureServesOnlyWhileItsFileIsWhatWasDecoded)
{
    // Each change alone makes the file another one: its modification time,
    // its size, the file behind the name, its being there.
    const struct {
        const char *change;
        std::function<void(const QString &path, timespec modified)> apply;
        // An invalid colour stands for a removed file, where load must throw.
        QColor shown; // invalid: no picture any more
    } cases[] = {
        {"written again in place, a second later",
         [](const QString &path, timespec modified) {
             test::writePicture(path, {400, 300}, Qt::red);
             ++modified.tv_sec;
             setModified(path, modified);
         },
         Qt::red},
        {"written again in place, another size",
         [](const QString &path, timespec modified) {
             test::writePicture(path, {200, 100}, Qt::red);
             setModified(path, modified);
         },
         Qt::red},
        {"replaced by another file",
         [](const QString &path, timespec modified) {
             const QString other = path + QStringLiteral(".new");
             test::writePicture(other, {400, 300}, Qt::red, "bmp");
             setModified(other, modified);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         },
         Qt::red},
        {"removed", [](const QString &path, timespec) { QFile::remove(path); }, QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case reuses a.bmp, rewriting it blue before preparing.
        const QString path = picture("a.bmp", Qt::blue);
        preparer.prepare({path}, {});
        preparer.waitUntilIdle();
        ASSERT_EQ(preparer.held(), 1);
        c.apply(path, modifiedAt(path));
        EXPECT_FALSE(preparer.take(path, {}));
        if (c.shown.isValid()) {
            EXPECT_EQ(preparer.load(path, {}).picture.raster().pixelColor(5, 5), c.shown);
        } else {
            EXPECT_THROW(preparer.load(path, {}), RuntimeError);
        }
    }
}

TEST_F(Preparing, AFailedDecodeIsToldOnceAsTheLoaderTellsIt)
{
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    test::writeFile(broken, QByteArray("\xFF\xD8\xFF\xE0 not a picture at all", 26));
    // The error number comes from a direct LoadPicture, so the test compares with whatever the
    // loader reports; the assertion below requires that it failed.
    int expected = 0;
    try {
        LoadPicture(broken);
    } catch (const RuntimeError &error) {
        expected = error.number();
    }
    ASSERT_NE(expected, 0);
    preparer.prepare({broken}, {});
    preparer.waitUntilIdle();
    try {
        // The failure is kept and thrown again from load without a second decode, which keeps the
        // count at 1.
        preparer.load(broken, {});
        ADD_FAILURE() << "a broken file is no picture";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), expected);
    }
    EXPECT_EQ(counting.count(broken), 1);
}

TEST_F(Preparing, APictureDecodedAlreadyStandsForItsFile)
{
    const QString a = picture("a.jpg", Qt::blue);
    PreparedPicture shown = preparer.load(a, {});
    const QImage pixels = shown.picture.raster();
    // Passing the picture already shown lets the preparer keep it for the file instead of
    // decoding; equal constBits show the pixels are shared.
    preparer.prepare({a}, {}, shown);
    preparer.waitUntilIdle();
    const std::optional<PreparedPicture> taken = preparer.take(a, {});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->picture.raster().constBits(), pixels.constBits()) << "the same pixels, not a copy";
    EXPECT_EQ(counting.count(a), 0);
    // One whose file changed since is decoded anew.
    test::writePicture(a, {200, 100}, Qt::red);
    // The same picture passed again no longer matches the rewritten 200x100 file, so the worker
    // decodes it anew.
    preparer.prepare({a}, {}, shown);
    preparer.waitUntilIdle();
    EXPECT_EQ(counting.count(a), 1);
    EXPECT_EQ(preparer.load(a, {}).picture.size(), QSize(200, 100));
}

} // namespace
} // namespace tervolo
