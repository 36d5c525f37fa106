/*
 * Tests that the main window's showFileKeepingZoom picks a file of the shown folder by name, loads
 * it while zoom level 3 stays, and always clears the shared one-shot KeepZoomOnce flag. The
 * fixture's helper fills a folder, starts the window, points the document and the file list at it,
 * selects the second entry at level 3 and calls Select_sub. One table tries exact names, names
 * that differ only in case, a file written after the list was read, a name prefix and a missing
 * name, with the list shown or hidden. A second test checks that a running slide show keeps
 * running while the file loads.
 */
#include "viewer/main_window.h"

#include "platform/forms/file_list_box.h"
#include "viewer/document.h"

#include "support/pictures.h"
#include "support/program_fixture.h"

#include <QDir>

namespace tervolo {
namespace {

class ShowFile : public test::ProgramFixture {
protected:
    // The main window on a folder, its second file shown at 200%.
    Form1 &atDoubleZoom(const QStringList &names)
    {
        const QString dir = folderOf(names);
        Form1 &form = startMainWindow();
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        // Index 1 is the second entry, "b.bmp" with the first test's names.
        form.File1().setListIndex(1);
        // Level 3 is the level every case then expects ZoomLevel() to still report.
        form.document().setZoomLevel(3);
        form.Select_sub();
        return form;
    }
};

TEST_F(ShowFile, SelectsTheExactNameReadAgainAndKeepsTheZoom)
{
    const struct {
        const char *asked;
        const char *shown; // nullptr: nothing is found and nothing loads
        bool listShown;
    } cases[] = {
        {"sea.bmp", "sea.bmp", true},  {"Sea.bmp", "Sea.bmp", true}, // not the other case that sorts beside it
        {"Sea.bmp", "Sea.bmp", false}, {"A.BMP", "a.bmp", true},     // no exact match: the one differing in case
        {"new.bmp", "new.bmp", false},                               // written after the list was read
        {"se", nullptr, true},                                       // a beginning is no name
        {"gone.bmp", nullptr, true},                                 // not in the folder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        Form1 &form = atDoubleZoom({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("sea.bmp"),
                                    QStringLiteral("Sea.bmp"), QStringLiteral("zz.bmp")});
        if (!c.listShown)
            form.File1().hide();
        // Written after the window read the folder, so "new.bmp" is on disk but not in the list as
        // it was read.
        test::writePicture(picturePath(QStringLiteral("new.bmp")), {20, 20}, Qt::red);
        // Both recorded so the cases that find nothing can check that the current file stayed and
        // nothing was loaded.
        const QString before = form.CurrentFile();
        const int loads = form.loadCount();

        EXPECT_EQ(form.showFileKeepingZoom(QString::fromLatin1(c.asked)), c.shown != nullptr);
        EXPECT_EQ(program->shared().KeepZoomOnce, 0) << "the one-shot flag is never left behind";
        EXPECT_EQ(form.ZoomLevel(), 3);
        if (c.shown) {
            EXPECT_EQ(form.File1().FileName(), QString::fromLatin1(c.shown));
            EXPECT_EQ(form.CurrentFile(), form.CurrentFolder() + QString::fromLatin1(c.shown));
            EXPECT_EQ(form.loadCount(), loads + 1);
            EXPECT_FALSE(form.Picture2().isEmpty());
        } else {
            EXPECT_EQ(form.CurrentFile(), before);
            EXPECT_EQ(form.loadCount(), loads);
        }
        // Each case starts with a fresh window and an empty folder, so files from one case cannot
        // be found in the next.
        program.reset();
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
    }
}

TEST_F(ShowFile, LoadsAlsoWhileTheSlideShowRuns)
{
    Form1 &form = atDoubleZoom({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
    // This starts the slide show; the load must then go through without stopping it.
    form.MTrun_Click();
    ASSERT_TRUE(form.slideShowRunning());
    EXPECT_TRUE(form.showFileKeepingZoom(QStringLiteral("c.bmp")));
    EXPECT_EQ(form.CurrentFile(), form.CurrentFolder() + QStringLiteral("c.bmp"));
    EXPECT_EQ(form.ZoomLevel(), 3);
    EXPECT_EQ(program->shared().KeepZoomOnce, 0);
    EXPECT_TRUE(form.slideShowRunning());
}

} // namespace
} // namespace tervolo
