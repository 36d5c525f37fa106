/*
 * Tests for setting the shown picture as the desktop wallpaper. The picture is written as a
 * Windows bitmap in a windows folder, the desktop's TileWallpaper and WallpaperStyle values are
 * written, and a desktop setter is asked to show the bitmap. Scene builds a fresh temporary folder
 * with a shown file and a windows folder, and hands SetWallpaper a RecordingSetter whose answers a
 * test can change before it calls set(). Scripted prompts expect each message the program shows.
 * The failure cases check which of the steps ran before a failure stopped the rest, and the last
 * two tests run the menu's centre command through the whole program.
 */
#include "filetools/wallpaper_command.h"

#include "libs/settings/registry.h"
#include "libs/settings/safe_file.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_loader.h"
#include "platform/shell/wallpaper.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace tervolo {
namespace {

using namespace registry;

const QString GoneMessage = QStringLiteral("You can't set a non-existing  file as wallpaper");

// Desktop setter whose answers are fields that a test sets beforehand: check() returns supported,
// and set() records each path and placement in calls and then returns answer.
class RecordingSetter : public WallpaperSetter {
public:
    WallpaperResult supported{true, {}, {}};
    WallpaperResult answer{true, {}, {}};
    QList<std::pair<QString, WallpaperPlacement>> calls;
    WallpaperResult check() override { return supported; }
    WallpaperResult set(const QString &path, WallpaperPlacement placement) override
    {
        calls.append({path, placement});
        return answer;
    }
};

// Four pixels of different colours, so that a turned, mirrored or scaled
// copy cannot pass for the picture.
QImage patch()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, QColor(0x12, 0x34, 0x56));
    return image;
}

// Reads a string value under the current user's Control Panel\Desktop key. It gives nullopt when
// the key cannot be opened, when the value is absent or when the value is not REG_SZ, so a test
// can tell a value never written from any text.
std::optional<QString> desktopValue(const QString &name)
{
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    quint32 type = 0;
    QByteArray data;
    quint32 size = 1024;
    const long rc = RegQueryValueEx(key, name, &type, &data, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    EXPECT_TRUE(data.endsWith('\0')) << "the terminating NUL is counted";
    // Drops that NUL before the bytes become text.
    return valueText(data.chopped(1));
}

// A file on show, the program's folder and a desktop that records what it is told.
struct Scene {
    // The shown file holds plain text, not a picture, so the bitmap can only come from the Picture
    // passed to set() and never from the file's bytes.
    Scene()
    {
        shown = folder.filePath(QStringLiteral("photo.jpg"));
        test::writeFile(shown, "the file on show");
        winDir = folder.filePath(QStringLiteral("windows"));
        QDir().mkpath(winDir);
    }
    bool set(const QString &tile, const Picture &picture)
    {
        // The style argument is always "0", so only the tile argument varies between calls.
        return SetWallpaper(tile, QStringLiteral("0"), {shown, picture, Qt::white, winDir}, setter);
    }
    QString bitmap() const { return wallpaperBitmapPath(winDir); }

    QTemporaryDir folder;
    QString shown;
    QString winDir;
    RecordingSetter setter;
    test::ScriptedPrompts prompts;
    // Empty unless a case emplaces a write fault; as a member it stays alive through set() and
    // goes away with the scene.
    std::optional<InjectedWriteFault> fault;
};

// Protected inheritance gives each test its own Scene, so a test body calls set() and bitmap()
// directly.
class Wallpaper : public testing::Test, protected Scene {};

TEST_F(Wallpaper, TheBitmapIsTheShownPictureAndTheValuesFollowTheMode)
{
    struct Case {
        const char *tile;
        QColor corner;
        WallpaperPlacement placement;
    };
    // Twice in a row, a new picture each time: the second replaces the first.
    const Case cases[] = {
        {"1", Qt::red, WallpaperPlacement::Tiled},
        {"0", Qt::yellow, WallpaperPlacement::Centred},
    };
    // Each pass changes the corner pixel, so a bitmap left over from the first pass would fail the
    // image comparison on the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tile);
        QImage image = patch();
        image.setPixelColor(0, 0, c.corner);
        ASSERT_TRUE(set(QLatin1String(c.tile), Picture(image)));
        const QByteArray bytes = test::readFile(bitmap());
        EXPECT_TRUE(bytes.startsWith("BM")) << "a Windows bitmap, whatever the file on show";
        // Compared after conversion to RGB32, since the format of the BMP read back need not match
        // the patch's format.
        EXPECT_EQ(QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32), image);
        EXPECT_EQ(desktopValue(QStringLiteral("TileWallpaper")), QString::fromLatin1(c.tile));
        EXPECT_EQ(desktopValue(QStringLiteral("WallpaperStyle")), QStringLiteral("0"));
        ASSERT_FALSE(setter.calls.isEmpty());
        // Tile "1" must reach the desktop as Tiled and "0" as Centred, and the path given is the
        // bitmap's, not the shown file's.
        EXPECT_EQ(setter.calls.last(), std::make_pair(bitmap(), c.placement));
    }
    // Hidden files are listed too, so a temporary file left by either write would show up here;
    // only the one bitmap may remain.
    EXPECT_EQ(QDir(winDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Qorvel.bmp")});
}

TEST_F(Wallpaper, APictureDecodedSmallerForTheWindowIsWrittenWhole)
{
    test::writePicture(shown, QSize(64, 48), Qt::blue, "bmp");
    // Asks for an 8×6 decode of a 64×48 file, so the Picture in hand is smaller than the file, yet
    // the bitmap must still come out at 64×48.
    const Picture reduced = LoadPicture(shown, PictureRequest{8, 6});
    ASSERT_TRUE(reduced.isReduced());
    ASSERT_TRUE(set(QStringLiteral("0"), reduced));
    EXPECT_EQ(QImage(bitmap()).size(), QSize(64, 48));
}

TEST_F(Wallpaper, TransparentPartsLieOnTheBackColour)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // A fully transparent pixel must come out as exactly the back colour passed in.
    const QImage written = QImage::fromData(wallpaperBitmap(Picture(image), QColor(0x20, 0x40, 0x60)), "BMP");
    EXPECT_EQ(written.pixelColor(0, 0), QColor(0x20, 0x40, 0x60));
}

TEST_F(Wallpaper, AShownFileThatHasGoneWritesNothing)
{
    // An earlier bitmap is put in place first, so the check below can tell that nothing overwrote
    // it.
    test::writeFile(bitmap(), "the old wallpaper");
    QFile::remove(shown);
    // The missing shown file is reported as an exclamation before any step runs: no bitmap is
    // written, no registry value is set and the setter is never called.
    prompts.expectMessage(GoneMessage, vbExclamation, QStringLiteral("Error on setting"));
    EXPECT_FALSE(set(QStringLiteral("1"), Picture(patch())));
    EXPECT_EQ(test::readFile(bitmap()), QByteArray("the old wallpaper"));
    EXPECT_EQ(desktopValue(QStringLiteral("TileWallpaper")), std::nullopt);
    EXPECT_TRUE(setter.calls.isEmpty());
}

TEST(WallpaperFailures, AreToldAndStopTheSteps)
{
    // Each case says how the scene is spoiled, which message appears with its style and title, and
    // how far the steps got: written covers the bitmap file and the TileWallpaper value together,
    // and desktopAsked covers the setter's set().
    struct Case {
        const char *name;
        std::function<void(Scene &)> arrange;
        Picture picture;
        const char *message; // after the bitmap's path and " cannot be written: " when `named`
        bool named;
        int style;
        const char *title;
        bool written; // the new bitmap and the values
        bool desktopAsked;
    };
    // The registry is shared by the cases: the one that writes the values comes last.
    const Case cases[] = {
        {"the folder cannot be written",
         [](Scene &t) {
             // A plain file at the folder's path makes the bitmap's folder unreachable, and this
             // is reported as "Path not found" after the bitmap's path.
             QDir(t.winDir).removeRecursively();
             test::writeFile(t.winDir, "a file where the folder should be");
         },
         Picture(patch()), "Path not found", true, vbCritical, "Tervolo", false, false},
        {"the disk is full", [](Scene &t) { t.fault.emplace(WriteStep::Write, ENOSPC); }, Picture(patch()), "Disk full",
         true, vbCritical, "Tervolo", false, false},
        {"no picture", [](Scene &) {}, Picture(), "Invalid picture", false, vbCritical, "Tervolo", false, false},
        {"a desktop that cannot be told",
         [](Scene &t) {
             t.setter.supported = {false, QStringLiteral("No such desktop."), {}};
         },
         Picture(patch()), "No such desktop.", false, vbCritical, "Error on setting", false, false},
        {"the desktop refuses",
         [](Scene &t) {
             t.setter.answer = {false, QStringLiteral("No desktop."), {}};
         },
         Picture(patch()), "No desktop.", false, vbCritical, "Error on setting", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Scene for each case, so files, prompts and setter calls do not carry from one
        // case to the next.
        Scene t;
        c.arrange(t);
        // When named is set, the message becomes the bitmap's path, then " cannot be written: ",
        // then the case's text; otherwise the case's text stands alone.
        const QString message = (c.named ? t.bitmap() + QStringLiteral(" cannot be written: ") : QString())
            + QString::fromLatin1(c.message);
        t.prompts.expectMessage(message, c.style, QString::fromLatin1(c.title));
        EXPECT_FALSE(t.set(QStringLiteral("1"), c.picture));
        EXPECT_EQ(QFileInfo(t.bitmap()).isFile(), c.written);
        // Only "the desktop refuses" expects the values: they are written before the desktop is
        // asked, and they stay after it says no.
        EXPECT_EQ(desktopValue(QStringLiteral("TileWallpaper")).has_value(), c.written);
        EXPECT_EQ(!t.setter.calls.isEmpty(), c.desktopAsked);
    }
}

class WallpaperCommand : public test::ProgramFixture {};

// The test's desktop is one that no tool is known for: the program says so
// before it writes anything, so that a bitmap an earlier desktop's setting
// still points at stays as it was.
TEST_F(WallpaperCommand, AnUnknownDesktopIsReportedBeforeAnyFileIsWritten)
{
    folderOf({QStringLiteral("a.bmp")});
    Form1 &form = startMainWindow({picturePath(QStringLiteral("a.bmp"))});
    form.Form_Activate();
    ASSERT_FALSE(form.Picture2().isEmpty());
    // The program's own WinDir, so the bitmap checked is the one the command would write.
    const QString bitmap = wallpaperBitmapPath(program->shared().WinDir);
    test::writeFile(bitmap, "the wallpaper of before");
    prompts.expectMessage(QStringLiteral("Tervolo cannot set the wallpaper on this desktop (TervoloTest)."), vbCritical,
                          QStringLiteral("Error on setting"));
    // Runs the centre command as the menu would, and the prompt set up above must be its only
    // outcome.
    form.commands().run(MenuItem::Cen);
    EXPECT_EQ(test::readFile(bitmap), QByteArray("the wallpaper of before"));
    EXPECT_EQ(desktopValue(QStringLiteral("TileWallpaper")), std::nullopt);
}

// A desktop whose tool is there (a stand-in gsettings that takes every call)
// gets the shown picture as written by the command.
TEST_F(WallpaperCommand, CenterWritesTheShownPictureForAKnownDesktop)
{
    QTemporaryDir tools;
    const QString gsettings = tools.filePath(QStringLiteral("gsettings"));
    test::writeFile(gsettings, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(gsettings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The tools folder goes first on PATH so that this gsettings is found before any other, and
    // GNOME is named as the current desktop.
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + qgetenv("PATH"));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    folderOf({QStringLiteral("a.bmp")});
    Form1 &form = startMainWindow({picturePath(QStringLiteral("a.bmp"))});
    form.Form_Activate();
    ASSERT_FALSE(form.Picture2().isEmpty());
    form.commands().run(MenuItem::Cen);
    const QImage written(wallpaperBitmapPath(program->shared().WinDir));
    // Both sides are converted to RGB32, so the comparison is of pixels and not of the formats the
    // BMP and the shown picture happen to have.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              form.Picture2().toImage().convertToFormat(QImage::Format_RGB32));
    // The centre command writes tile "0".
    EXPECT_EQ(desktopValue(QStringLiteral("TileWallpaper")), QStringLiteral("0"));
}

} // namespace
} // namespace tervolo
