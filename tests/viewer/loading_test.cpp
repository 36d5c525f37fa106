/*
 * Drives the main window through its ways of loading a picture (a list click, a reload with
 * Pic_sub, a command-line start with Form_Activate, and Next, Previous and slide-show steps) and
 * checks the panels, toolbar states, canvas pixels and memory each one leaves behind. The fixtures
 * build a window with startMainWindow, give the document a folder, fill File1 with setPath, and
 * only then pick a list entry, because picking the entry is what loads. Loops over several cases
 * call program.reset() so each case starts from a fresh window. Pixel checks recompute the
 * placement with placePicture and compare the canvas at the resulting points.
 */
#include "viewer/main_window.h"

#include "app/program.h"
#include "container/kyv_viewing.h"
#include "libs/settings/folders.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/placement.h"
#include "viewer/slide_show.h"
#include "viewer/status_bar.h"

#include "support/pictures.h"
#include "support/process_memory.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tervolo {
namespace {

// Blue, with one red pixel.
QImage markedPicture(QSize size, QPoint red)
{
    // Format_RGB32 has no alpha, so the blue fill and the one red pixel read back from the canvas
    // as exactly Qt::blue and Qt::red.
    QImage marked(size, QImage::Format_RGB32);
    marked.fill(Qt::blue);
    marked.setPixelColor(red, Qt::red);
    return marked;
}

class Loading : public test::ProgramFixture {
protected:
    // The main window on a folder, the list shown.
    Form1 &onFolder(const QString &path)
    {
        Form1 &form = startMainWindow();
        // QTemporaryDir::path() has no trailing slash but folderOf's result is joined directly to
        // file names, so a slash is added only when one is missing.
        form.document().setCurrentFolder(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
        // Filling the list selects no entry, so nothing loads until a test sets an index.
        form.File1().setPath(path);
        return form;
    }
};

TEST_F(Loading, AListClickFitsThePictureAndFillsThePanels)
{
    const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
    // c.bmp is overwritten with a 2000 x 2000 picture, which is too large for the window and so
    // must be shrunk to fit.
    test::writePicture(dir + QStringLiteral("c.bmp"), {2000, 2000}, Qt::blue);
    Form1 &form = onFolder(dir);
    form.File1().setListIndex(2);
    // Level 4 is the level a list click leaves, the fitted view.
    EXPECT_EQ(form.ZoomLevel(), 4);
    EXPECT_EQ(form.Picture2().size(), QSize(2000, 2000));
    EXPECT_EQ(form.CurrentFile(), dir + QStringLiteral("c.bmp"));
    EXPECT_EQ(form.Caption(), dir + QStringLiteral("c.bmp"));
    const PanelStatusBar &bar = form.StatusBar1();
    // Panel 1 shows the one-based position and the count, each with a leading space: index 2 of 3
    // files reads " 3/ 3".
    EXPECT_EQ(bar.panelText(1), QStringLiteral(" 3/ 3"));
    EXPECT_EQ(bar.panelText(2), QStringLiteral("bmp"));
    EXPECT_EQ(bar.panelText(3), QStringLiteral("c.bmp"));
    // At 24 bits, 2000 x 2000 x 3 = 12,000,000 pixel bytes plus a 54-byte header; 12,000,054 /
    // 1024 = 11718.8, shown rounded as 11719.
    EXPECT_EQ(bar.panelText(4), QStringLiteral(" 11719 KB")); // 12,000,054 bytes
    EXPECT_TRUE(bar.panelText(6).startsWith(QStringLiteral("Loaded in: ")));
    EXPECT_TRUE(bar.panelText(5).endsWith(QLatin1Char('%')));
    EXPECT_FALSE(bar.panelPicture(3).isNull());
    EXPECT_TRUE(std::isfinite(form.FitRatio()));
    EXPECT_GT(form.FitRatio(), 1);
    // The fit ratio is how much the picture is shrunk, so the shared display scale is its inverse:
    // a ratio of 2 gives a scale of 0.5.
    EXPECT_DOUBLE_EQ(program->shared().DisplayScale, 1 / form.FitRatio());
    for (ToolbarButton button : {ToolbarButton::CopyToClipboard, ToolbarButton::Print, ToolbarButton::CopyTo,
                                 ToolbarButton::CopyToFloppy, ToolbarButton::Delete, ToolbarButton::Rename})
        EXPECT_TRUE(form.commands().buttonEnabled(button)) << int(button);
    EXPECT_TRUE(form.Image2().isVisibleTo(&form));
}

TEST_F(Loading, AMarkedPixelLandsWhereThePlacementPutsIt)
{
    const QImage marked = markedPicture({60, 40}, {10, 5});
    QTemporaryDir dir;
    ASSERT_TRUE(marked.save(dir.filePath(QStringLiteral("m.bmp"))));
    Form1 &form = onFolder(dir.path());
    form.File1().setListIndex(0);
    form.document().setZoomLevel(1);
    form.Select_sub();
    // The placement is recomputed with the same geometry the tests use throughout, so the expected
    // position does not depend on the window's own drawing code.
    const auto placement = placePicture(1, {60, 40}, ViewGeometry{QSizeF(form.surface().size()), 129, 28, 22});
    ASSERT_TRUE(placement);
    const QImage &canvas = form.surface().canvas();
    // At level 1 a picture pixel maps one-to-one, so pixel (10, 5) sits 10 right and 5 down from
    // the picture's top-left on the canvas.
    const QPoint at = placement->whole.topLeft() + QPoint(10, 5);
    EXPECT_EQ(canvas.pixelColor(at), QColor(Qt::red));
    // The pixel to its right must be blue, which shows the red pixel was not smeared by scaling.
    EXPECT_EQ(canvas.pixelColor(at + QPoint(1, 0)), QColor(Qt::blue));
    EXPECT_EQ(form.Image2().frameRect(), placement->frame);
    EXPECT_EQ(form.StatusBar1().panelText(5), QStringLiteral("100%"));
    // At 400% the same pixel covers a 4 x 4 block.
    form.document().setZoomLevel(6);
    form.Select_sub();
    const auto big = placePicture(6, {60, 40}, ViewGeometry{QSizeF(form.surface().size()), 129, 28, 22});
    // At 400%, pixel (10, 5) covers canvas offsets 40..43 and 20..23, so (41, 21) falls inside
    // that block.
    EXPECT_EQ(canvas.pixelColor(big->whole.topLeft() + QPoint(41, 21)), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(program->shared().DisplayScale, 4);
}

// The fit decodes only the pixels it draws; the zoom levels then show the
// picture's own pixels, decoded once and kept.
TEST_F(Loading, ZoomLevelsAfterTheFitShowEveryPixel)
{
    // A 2400 x 1800 picture is too large for the window, so the first view is the reduced fit; the
    // red pixel at (1201, 901) checks that every later level draws full-resolution pixels.
    const QImage marked = markedPicture({2400, 1800}, {1201, 901});
    QTemporaryDir dir;
    ASSERT_TRUE(marked.save(dir.filePath(QStringLiteral("m.bmp"))));
    ASSERT_TRUE(marked.save(dir.filePath(QStringLiteral("n.jpg")), "jpg", 100));
    for (const int entry : {0, 1}) {
        SCOPED_TRACE(entry == 0 ? "bmp" : "jpg");
        Form1 &form = onFolder(dir.path());
        form.File1().setListIndex(entry);
        ASSERT_EQ(form.ZoomLevel(), 4);
        // A reduced picture still reports its full size, while its raster holds only what the fit
        // drew.
        EXPECT_TRUE(form.Picture2().isReduced());
        EXPECT_EQ(form.Picture2().size(), QSize(2400, 1800));
        // Remembers the raster's pixel address from the previous level, so an equal address at the
        // next level shows the full-resolution raster was kept and not decoded again.
        const uchar *decoded = nullptr;
        for (const int level : {1, 3, 6}) {
            SCOPED_TRACE(level);
            form.document().setZoomLevel(qint16(level));
            form.Select_sub();
            EXPECT_EQ(form.Picture2().raster().size(), QSize(2400, 1800));
            if (decoded) {
                EXPECT_EQ(form.Picture2().raster().constBits(), decoded) << "decoded once";
            }
            decoded = form.Picture2().raster().constBits();
            if (entry == 1)
                continue; // JPEG smears a single pixel
            const auto placement =
                placePicture(level, {2400, 1800}, ViewGeometry{QSizeF(form.surface().size()), 129, 28, 22});
            // The block size for each level comes from levelScale: red fills offsets 0 to scale-1
            // from the mapped corner, and offset scale already belongs to picture pixel (1202,
            // 901), which is blue.
            const int scale = int(levelScale(level));
            const QPoint at = placement->whole.topLeft() + QPoint(1201, 901) * scale;
            const QImage &canvas = form.surface().canvas();
            EXPECT_EQ(canvas.pixelColor(at), QColor(Qt::red));
            EXPECT_EQ(canvas.pixelColor(at + QPoint(scale - 1, scale - 1)), QColor(Qt::red));
            EXPECT_EQ(canvas.pixelColor(at + QPoint(scale, 0)), QColor(Qt::blue));
        }
        // Resetting the program lets the JPEG entry start from a fresh window and its own first
        // fit.
        program.reset();
    }
}

TEST_F(Loading, DrawingsShowAtEveryZoomLevel)
{
    QTemporaryDir dir;
    // A blue square in the middle of a placeable WMF of 96 x 96 pixels.
    test::writeFile(dir.filePath(QStringLiteral("page.wmf")),
                    test::readFile(test::dataPath(QStringLiteral("metafile/blue-square.wmf"))));
    Form1 &form = onFolder(dir.path());
    form.File1().setListIndex(0);
    // The status text is printed on failure, so a failed metafile load shows its reason.
    ASSERT_TRUE(form.Picture2().isMetafile()) << form.StatusBar1().panelText(6).toStdString();
    for (int level : {1, 2, 3, 4, 5, 6}) {
        form.document().setZoomLevel(qint16(level));
        // The canvas is cleared before each level, so a square left by the previous level cannot
        // pass the check.
        form.surface().Cls();
        form.Select_sub();
        const auto placement = placePicture(level, QSizeF(form.Picture2().size()),
                                            ViewGeometry{QSizeF(form.surface().size()), 129, 28, 22});
        ASSERT_TRUE(placement);
        const QImage &canvas = form.surface().canvas();
        const QPoint centre = placement->whole.center();
        EXPECT_EQ(canvas.pixelColor(centre), QColor(Qt::blue)) << "level " << level;
        // Just inside the drawing's corner the page must be white, which shows the whole drawing
        // was placed at this level and not only its middle.
        EXPECT_EQ(canvas.pixelColor(placement->whole.topLeft() + QPoint(1, 1)), QColor(Qt::white)) << "level " << level;
    }
}

// Expected outcomes of one broken file, checked separately for a list click and for a reload.
struct FailureCase {
    const char *name;
    const char *fixture; // file in tests/data/broken, or nullptr for a file that has gone
    const char *listText;
    const char *reloadText;
    // Set when the file is deleted after listing, so the load finds nothing where the list shows a
    // name.
    bool missing;
};

TEST_F(Loading, FailuresEndInTheStatusBarOnBothRoads)
{
    const FailureCase cases[] = {
        {"gone.jpg", nullptr, "File not found", "File not found", true},
        {"text.jpg", "text-named.jpg", "Invalid picture", "Invalid picture", false},
        {"empty.bmp", "empty.bmp", "Invalid picture", "Invalid picture", false},
        {"bomb.bmp", "bomb-100000x100000.bmp", "Out of memory", "Out of memory", false},
    };
    for (const FailureCase &c : cases) {
        for (const bool reload : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reload ? " reload" : " list click"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            // The missing case writes one byte so the file is listed, then removes the file once
            // the list holds its name.
            test::writeFile(path,
                            c.fixture ? test::readFile(test::dataPath(QStringLiteral("broken/") + c.fixture))
                                      : QByteArray("x"));
            Form1 &form = onFolder(dir.path());
            if (!c.fixture)
                QFile::remove(path);
            if (reload) {
                // Blocking File1's signals stops the index change from loading through the click,
                // so Pic_sub alone does the load on the reload road.
                const QSignalBlocker quiet(&form.File1());
                form.File1().setListIndex(0);
                form.Pic_sub();
            } else {
                form.File1().setListIndex(0);
            }
            const PanelStatusBar &bar = form.StatusBar1();
            EXPECT_EQ(bar.panelText(6), QString::fromLatin1(reload ? c.reloadText : c.listText));
            EXPECT_TRUE(form.Picture2().isEmpty());
            EXPECT_EQ(form.Caption(), path);
            EXPECT_EQ(bar.panelText(3), QString::fromLatin1(c.name));
            EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::CopyToClipboard));
            EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::Print));
            EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::ZoomIn));
            // A file that is gone has no size to show and nothing to delete, and the picture frame
            // shrinks to 1 x 1.
            if (c.missing) {
                EXPECT_EQ(bar.panelText(4), QString());
                EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::Delete)) << "nothing left to delete";
                EXPECT_EQ(form.Image2().frameRect().size(), QSizeF(1, 1));
                EXPECT_TRUE(bar.panelPicture(3).isNull());
            } else {
                EXPECT_TRUE(bar.panelText(4).endsWith(QStringLiteral(" KB")));
                EXPECT_TRUE(form.commands().buttonEnabled(ToolbarButton::Delete))
                    << "a broken file can still be deleted";
                EXPECT_FALSE(form.Image2().isVisibleTo(&form));
            }
            // After any failure the folder returned by windowsFolder must hold no files, hidden
            // ones included.
            EXPECT_EQ(QDir(windowsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
            program.reset();
        }
    }
}

// Qt's own listing leaves such names out; here they are listed and shown on
// every road.
TEST_F(Loading, ANameOutsideUtf8IsListedAndShown)
{
    const QString dir = folderOf({QStringLiteral("b.bmp")});
    // The name ends in a single 0xE9 byte, which is not valid UTF-8 on its own; the raw bytes go
    // straight to open so no encoding step changes them.
    const QByteArray native = QFile::encodeName(dir) + "caf\xe9.bmp";
    const QByteArray bytes = test::pictureBytes("bmp", {30, 20}, Qt::red);
    const int fd = ::open(native.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    // Converting the native bytes here gives the same QString the list and the panels are expected
    // to show.
    const QString name = fromNativeName("caf\xe9.bmp");
    const auto expectShown = [&](Form1 &form, const char *road) {
        SCOPED_TRACE(road);
        EXPECT_EQ(form.Picture2().size(), QSize(30, 20));
        EXPECT_EQ(form.File1().FileName(), name);
        const PanelStatusBar &bar = form.StatusBar1();
        EXPECT_TRUE(bar.panelText(6).startsWith(QStringLiteral("Loaded in: "))) << bar.panelText(6).toStdString();
        // The odd name sorts after b.bmp, so it is entry 2 of 2.
        EXPECT_EQ(bar.panelText(1), QStringLiteral(" 2/ 2"));
        EXPECT_EQ(bar.panelText(4), QStringLiteral(" 2 KB"));
        EXPECT_EQ(bar.panelText(3), displayedName(name));
        EXPECT_EQ(form.windowTitle(), displayedName(form.Caption()));
    };
    Form1 &form = onFolder(dir);
    ASSERT_EQ(form.File1().ListCount(), 2);
    form.File1().setListIndex(1);
    expectShown(form, "list click");
    form.Pic_sub();
    expectShown(form, "reload");
    program.reset();
    // The third road is a fresh start with the file on the command line, which Form_Activate
    // loads.
    Form1 &opened = startMainWindow({fromNativeName(native)});
    opened.Form_Activate();
    expectShown(opened, "command line");
    ::unlink(native.constData()); // the temporary folder cannot see it either
}

TEST_F(Loading, HiddenListClicksLoadOnlyWhenAskedToKeepTheZoom)
{
    const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
    Form1 &form = onFolder(dir);
    form.File1().setListIndex(0);
    form.File1().hide();
    form.document().setZoomLevel(3);
    const int loads = form.loadCount();
    // With the list hidden a click does not load, so the load count stays put.
    form.File1().setListIndex(1);
    EXPECT_EQ(form.loadCount(), loads);
    // Setting KeepZoomOnce lets one hidden click load at the current zoom; the flag is cleared
    // afterwards, so it works only once.
    program->shared().KeepZoomOnce = 1;
    form.File1().setListIndex(1);
    EXPECT_EQ(form.loadCount(), loads + 1);
    EXPECT_EQ(form.ZoomLevel(), 3);
    EXPECT_EQ(program->shared().KeepZoomOnce, 0);
}

TEST_F(Loading, NothingLoadsInsideALoad)
{
    folderOf({QStringLiteral("1.kyv"), QStringLiteral("2.kyv"), QStringLiteral("3.kyv")});
    Form1 *form = nullptr;
    int decodes = 0;
    bool armed = false;
    // The decoder stands in for the password question, during which timer
    // ticks, keys and other windows may call in.
    setKyvViewDecoder([&](const QString &) -> std::optional<QByteArray> {
        ++decodes;
        if (std::exchange(armed, false)) {
            const int index = form->File1().ListIndex();
            // Each nested step and reload must do nothing while a load is running, which leaves
            // the list index unchanged.
            form->Timer1_Timer();
            form->MTnext_Click();
            form->MTpre_Click();
            form->Pic_sub();
            EXPECT_EQ(form->File1().ListIndex(), index);
            // Moving the selection inside the load must not load at once but must still be shown
            // once the outer load ends.
            form->File1().setListIndex(2);
        }
        return test::pictureBytes("bmp", {8, 8}, Qt::red);
    });
    form = &startMainWindow({picturePath(QStringLiteral("1.kyv"))});
    form->Form_Activate();
    const int before = decodes;
    armed = true;
    form->File1().setListIndex(1);
    // Exactly one decode shows that none of the nested calls started a second load.
    EXPECT_EQ(decodes, before + 1) << "no second load inside the first";
    // The deferred load may finish after the click returns, so the test waits up to 10 s for the
    // third file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->CurrentFile().endsWith(QStringLiteral("3.kyv")); }, 10000))
        << "the selection that moved meanwhile is shown afterwards";
    EXPECT_EQ(form->StatusBar1().panelText(3), QStringLiteral("3.kyv"));
    setKyvViewDecoder(nullptr);
}

// Derived from Loading with nothing added; only the suite name differs.
class SlowMemory : public Loading {};

// Each picture's memory goes before the next is decoded, so ten 24 MP
// pictures shown at 100% one after another need about one picture's memory.
TEST_F(SlowMemory, TenLargePicturesInARowPeakNearOne)
{
    QTemporaryDir dir;
    {
        // 6000 x 4000 is 24 MP; the block frees the image before any memory is measured.
        QImage large(6000, 4000, QImage::Format_RGB32);
        large.fill(Qt::darkGreen);
        ASSERT_TRUE(large.save(dir.filePath(QStringLiteral("p00.jpg")), "jpg", 80));
    }
    for (int i = 1; i < 10; ++i)
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("p00.jpg")),
                                dir.filePath(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')))));
    Form1 &form = onFolder(dir.path());
    form.File1().setListIndex(0);
    form.document().setZoomLevel(1);
    form.Select_sub();
    // Hiding the list makes each Next keep 100%, so every step decodes the full raster.
    form.File1().hide(); // the steps keep the zoom
    ASSERT_FALSE(form.Picture2().isReduced());
    // On Linux, writing 5 to clear_refs resets the VmHWM peak, so the peak counts only the steps
    // below; where the write fails the test is skipped.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
        GTEST_SKIP() << "the peak cannot be reset here";
    peak.close();
    const qint64 before = test::memoryStatusKiB("VmRSS");
    for (int step = 1; step < 10; ++step) {
        form.MTnext_Click();
        ASSERT_EQ(form.File1().ListIndex(), step);
        ASSERT_EQ(form.Picture2().raster().size(), QSize(6000, 4000));
    }
    // One 32-bit picture is 6000 x 4000 x 4 / 1024 = 93,750 KiB, so the peak may rise at most
    // 46,875 KiB above the starting RSS.
    const qint64 picture = 6000LL * 4000 * 4 / 1024;
    EXPECT_LT(test::memoryStatusKiB("VmHWM") - before, picture / 2) << "kilobytes above one picture's";
}

class Navigation : public test::ProgramFixture {
protected:
    Form1 &threePictures()
    {
        const QString dir = folderOf({QStringLiteral("1.bmp"), QStringLiteral("2.bmp"), QStringLiteral("3.bmp")});
        Form1 &form = startMainWindow();
        // folderOf's result is used as is, with no slash added.
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        form.File1().setListIndex(0);
        return form;
    }
};

TEST_F(Navigation, NextAndPreviousStopAtTheEnds)
{
    Form1 &form = threePictures();
    form.document().setZoomLevel(1);
    form.MTnext_Click();
    EXPECT_EQ(form.File1().ListIndex(), 1);
    EXPECT_EQ(form.ZoomLevel(), 1) << "Next keeps the zoom";
    form.MTnext_Click();
    form.MTnext_Click();
    EXPECT_EQ(form.File1().ListIndex(), 2);
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::NextImage));
    EXPECT_TRUE(form.commands().buttonEnabled(ToolbarButton::PreviousImage));
    form.MTpre_Click();
    EXPECT_EQ(form.File1().ListIndex(), 1);
    // With the list shown, Previous goes through the list click, which fits again at level 4.
    EXPECT_EQ(form.ZoomLevel(), 4) << "with the list shown, Previous loads through the click";
    form.MTpre_Click();
    const int loads = form.loadCount();
    // Already at index 0, a further Previous neither wraps nor loads.
    form.MTpre_Click();
    EXPECT_EQ(form.File1().ListIndex(), 0);
    EXPECT_EQ(form.loadCount(), loads) << "no wrap at the first file";
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::PreviousImage));

    form.File1().hide();
    form.document().setZoomLevel(3);
    form.MTnext_Click();
    form.MTpre_Click();
    EXPECT_EQ(form.File1().ListIndex(), 0);
    EXPECT_EQ(form.ZoomLevel(), 3) << "with the list hidden both keep the zoom";
    EXPECT_EQ(form.CurrentFile(), form.CurrentFolder() + QStringLiteral("1.bmp"));
}

TEST_F(Navigation, TheSlideShowWrapsAndLoadsEachStepOnce)
{
    Form1 &form = threePictures();
    // A running show checks its toolbar button, retitles the menu item and disables both
    // screen-saver controls.
    form.MTrun_Click();
    EXPECT_TRUE(form.Timer1().isEnabled());
    EXPECT_EQ(form.commands().buttonValue(ToolbarButton::SlideShow), 1);
    EXPECT_EQ(form.commands().item(MenuItem::MTrun)->text(), QStringLiteral("Slide show Stop"));
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::ScreenSaver));
    EXPECT_FALSE(form.commands().itemEnabled(MenuItem::Msaver));
    std::vector<int> shown;
    for (int tick = 0; tick < 4; ++tick) {
        const int loads = form.loadCount();
        form.Timer1_Timer();
        shown.push_back(form.File1().ListIndex());
        EXPECT_EQ(form.loadCount(), loads + 1);
    }
    // Starting from index 0 with three files, the ticks step 1, 2, then wrap to 0 and go on to 1,
    // each with exactly one load.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    // Next during the show must not make the later steps load twice.
    form.MTnext_Click();
    const int loads = form.loadCount();
    form.Timer1_Timer();
    EXPECT_EQ(form.loadCount(), loads + 1);
    form.MTrun_Click();
    EXPECT_FALSE(form.Timer1().isEnabled());
    EXPECT_EQ(form.commands().item(MenuItem::MTrun)->text(), QStringLiteral("Slide show Run"));
    EXPECT_TRUE(form.commands().buttonEnabled(ToolbarButton::ScreenSaver));
}

TEST_F(Navigation, AStepOnAnEmptyListEndsTheShow)
{
    Form1 &form = threePictures();
    form.MTrun_Click();
    for (const QString &name : QDir(form.CurrentFolder()).entryList(QDir::Files))
        QFile::remove(form.CurrentFolder() + name);
    form.Mref_Click();
    EXPECT_TRUE(form.Timer1().isEnabled()) << "Refresh does not stop the show";
    // The first tick that finds no file to step to turns the timer off and disables the show
    // button.
    form.Timer1_Timer();
    EXPECT_FALSE(form.Timer1().isEnabled());
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::SlideShow));
}

TEST_F(Navigation, ThePauseRestartsOnlyAShowItStopped)
{
    Form1 &form = threePictures();
    {
        // A pause taken while no show runs reports not paused and leaves the show off when
        // destroyed.
        SlideShowPause pause(&form.slideShow());
        EXPECT_FALSE(pause.paused());
    }
    EXPECT_FALSE(form.slideShowRunning());
    form.MTrun_Click();
    {
        // A pause on a running show stops it, and its destructor starts it again.
        SlideShowPause pause(&form.slideShow());
        EXPECT_TRUE(pause.paused());
        EXPECT_FALSE(form.slideShowRunning());
    }
    EXPECT_TRUE(form.slideShowRunning());
    {
        SlideShowPause pause(&form.slideShow());
        // Starting a show during a pause means the destructor finds it running, and it stays on.
        form.MTrun_Click(); // the user starts a show meanwhile
    }
    EXPECT_TRUE(form.slideShowRunning()) << "a show the user started stays on";
}

TEST_F(Navigation, MinimisingPausesTheShowUntilTheWindowComesBack)
{
    Form1 &form = threePictures();
    form.MTrun_Click();
    // Minimising stops a running show and restoring starts it again; a show stopped before
    // minimising stays off whatever state follows.
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(form.slideShowRunning());
    form.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(form.slideShowRunning());
    form.MTrun_Click();
    form.setWindowState(Qt::WindowMinimized);
    form.setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(form.slideShowRunning()) << "a show that was off stays off";
}

TEST_F(Navigation, KeysStepOnlyOnceAPictureIsShown)
{
    Form1 &form = threePictures();
    // At zoom 0 nothing is shown, so Space (32) does not step; Backspace (8) steps back and Pause
    // (19) on key down starts the show.
    form.document().setZoomLevel(0);
    form.Form_KeyUp(32, 0);
    EXPECT_EQ(form.File1().ListIndex(), 0);
    form.document().setZoomLevel(1);
    form.Form_KeyUp(32, 0);
    EXPECT_EQ(form.File1().ListIndex(), 1);
    form.Form_KeyUp(8, 0);
    EXPECT_EQ(form.File1().ListIndex(), 0);
    form.Form_KeyDown(19, 0);
    EXPECT_TRUE(form.slideShowRunning());
}

TEST_F(Navigation, RefreshingAnEmptiedFolderClearsTheView)
{
    Form1 &form = threePictures();
    for (const QString &name : QDir(form.CurrentFolder()).entryList(QDir::Files))
        QFile::remove(form.CurrentFolder() + name);
    form.Mref_Click();
    EXPECT_TRUE(form.Picture2().isEmpty());
    // With the folder emptied, the canvas a third of the way across must be cleared to black.
    EXPECT_EQ(form.surface().canvas().pixelColor(form.surface().width() / 3, form.surface().height() / 2),
              QColor(Qt::black));
    EXPECT_EQ(form.StatusBar1().panelText(1), QStringLiteral(" 0/ 0"));
    EXPECT_EQ(form.StatusBar1().panelText(3), QString());
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::Reload));
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::Delete));
}

TEST_F(Navigation, RefreshSelectsTheFirstFile)
{
    Form1 &form = threePictures();
    form.File1().setListIndex(2);
    // Only 1.bmp is left, so after a refresh index 0 is selected and no step or show control stays
    // enabled.
    QFile::remove(form.CurrentFolder() + QStringLiteral("2.bmp"));
    QFile::remove(form.CurrentFolder() + QStringLiteral("3.bmp"));
    form.Mref_Click();
    EXPECT_EQ(form.File1().ListIndex(), 0);
    EXPECT_EQ(form.File1().ListCount(), 1);
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::NextImage));
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::SlideShow));
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::PreviousImage));
}

} // namespace
} // namespace tervolo
