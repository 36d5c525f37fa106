#include "viewer/main_window.h"

#include "platform/forms/file_list_box.h"
#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_preparer.h"
#include "viewer/document.h"
#include "viewer/status_bar.h"

#include "support/pictures.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace tervolo {
namespace {

const QColor Colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};

// The main window on a folder of one-colour pictures, the first shown fitted
// with the list, what is prepared beside it ready. Decodes are counted from
// a mark, once the events after a load have begun the neighbours and the
// worker has nothing left to do.
class PreparedNeighbours : public test::ProgramFixture {
protected:
    Form1 &onFolder(int count, QSize size = {80, 60})
    {
        for (int i = 0; i < count; ++i)
            test::writePicture(picturePath(nameOf(i)), size, Colors[i]);
        Form1 &form = startMainWindow();
        const QString dir = folder.path() + QLatin1Char('/');
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        form.File1().setListIndex(0);
        decodesSince(form);
        return form;
    }

    static QString nameOf(int i) { return QStringLiteral("%1.bmp").arg(i); }
    static QColor shownColor(const Form1 &form) { return form.Picture2().raster().pixelColor(2, 2); }

    int decodesSince(Form1 &form)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.neighboursPending(); }));
        form.preparedPictures().waitUntilIdle();
        const int now = picturesDecoded();
        return now - std::exchange(m_mark, now);
    }

private:
    int m_mark = 0;
};

// Every road of a step takes the picture prepared while the one before was
// on show; the only decodes are those of the new neighbours, and the picture
// that was on show stays as one of them.
TEST_F(PreparedNeighbours, EachStepShowsAPicturePreparedWhileTheOneBeforeWasOnShow)
{
    Form1 &form = onFolder(4);
    const struct {
        const char *step;
        std::function<void()> take;
        int index;
        int decodes;
    } steps[] = {
        {"Next", [&] { form.MTnext_Click(); }, 1, 1},
        {"Next again", [&] { form.MTnext_Click(); }, 2, 1},
        {"Next to the last", [&] { form.MTnext_Click(); }, 3, 0},
        {"Previous through the list's click", [&] { form.MTpre_Click(); }, 2, 1},
        {"a click on the neighbour", [&] { form.File1().setListIndex(1); }, 1, 1},
        {"Space with the list hidden",
         [&] {
             form.File1().hide();
             form.Form_KeyUp(32, 0);
         },
         2, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.take();
        EXPECT_EQ(form.File1().ListIndex(), s.index);
        EXPECT_EQ(shownColor(form), Colors[s.index]);
        EXPECT_EQ(decodesSince(form), s.decodes);
        EXPECT_TRUE(form.StatusBar1().panelText(6).startsWith(QStringLiteral("Loaded in: ")));
    }
}

TEST_F(PreparedNeighbours, TheSlideShowPreparesTheFirstPictureAtTheLast)
{
    Form1 &form = onFolder(3);
    form.File1().setListIndex(2);
    form.MTrun_Click();
    decodesSince(form);
    form.Timer1_Timer();
    EXPECT_EQ(form.File1().ListIndex(), 0);
    EXPECT_EQ(shownColor(form), Colors[0]);
    EXPECT_EQ(decodesSince(form), 0) << "prepared when the show began; the other neighbour was on show";
    form.MTrun_Click();
}

// A zoom past the fit needs every pixel of the next picture: it is prepared
// again at that size, so the step itself decodes nothing.
TEST_F(PreparedNeighbours, AZoomPreparesTheNeighboursAtItsSize)
{
    Form1 &form = onFolder(3, {2400, 1800});
    ASSERT_TRUE(form.Picture2().isReduced());
    form.File1().hide();
    form.Znor_Click();
    EXPECT_EQ(decodesSince(form), 2) << "the picture on show and its neighbour, every pixel";
    form.MTnext_Click();
    EXPECT_FALSE(form.Picture2().isReduced());
    EXPECT_EQ(shownColor(form), Colors[1]);
    EXPECT_EQ(decodesSince(form), 1) << "only the new neighbour";
}

TEST_F(PreparedNeighbours, AFileChangedOnDiskIsShownAsItIsNow)
{
    Form1 &form = onFolder(3);
    const QString next = picturePath(nameOf(1));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(next).constData(), &before), 0);
    // Written again in place, of the same size: only its time tells.
    test::writePicture(next, {80, 60}, Qt::magenta);
    const timespec later[2] = {before.st_mtim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(next).constData(), later, 0), 0);
    form.MTnext_Click();
    EXPECT_EQ(shownColor(form), QColor(Qt::magenta));
}

// A folder read again may hold other files under the names prepared: what
// was prepared goes, and the step after it decodes afresh.
TEST_F(PreparedNeighbours, AFolderReadAgainDropsWhatWasPrepared)
{
    const struct {
        const char *event;
        std::function<void(Form1 &)> happen;
        int decodes; // until the worker is done
    } cases[] = {
        {"a refresh", [](Form1 &form) { form.Mref_Click(); }, 2},
        {"another folder", [](Form1 &form) { form.document().setCurrentFolder(QStringLiteral("/")); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        Form1 &form = onFolder(3);
        ASSERT_EQ(form.preparedPictures().held(), 1);
        c.happen(form);
        EXPECT_EQ(decodesSince(form), c.decodes);
        if (c.decodes == 0) {
            EXPECT_EQ(form.preparedPictures().held(), 0);
        }
        program.reset();
    }
}

} // namespace
} // namespace tervolo
