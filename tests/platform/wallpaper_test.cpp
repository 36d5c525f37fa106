/*
 * Checks how DesktopWallpaperSetter picks the desktop from XDG_CURRENT_DESKTOP and drives that
 * desktop's own tool. Each case installs a fake tool that prints a canned answer, sets the
 * variable, runs set() and compares the argument lists the fake recorded against the expected
 * calls. check() is tested for the problems it can find before anything is written. The last test
 * uses the real gsettings with GLib's key file backend and reads the stored values back.
 */
#include "platform/shell/program_runner.h"
#include "platform/shell/wallpaper.h"

#include "fake_programs.h"
#include "support/test_environment.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// The apostrophe and the space in the name exercise each tool's quoting.
const QString picture = QStringLiteral("/home/u/.local/share/tervolo/Qorvel's pic.bmp");
// The GVariant string form: the path becomes a file URI with the space percent-encoded, and the
// apostrophe is escaped with a backslash inside single quotes. Tools that take a plain argument
// get the bare path instead.
const QString pictureUri = QStringLiteral("'file:///home/u/.local/share/tervolo/Qorvel\\'s%20pic.bmp'");

TEST(Wallpaper, TheDesktopIsTheFirstKnownNameInTheList)
{
    // Only the first known name in the colon-separated list counts. "Budgie:GNOME" gives Gnome
    // because Budgie is not known, and "LXQt:KDE" gives Kde.
    const QList<std::pair<const char *, DesktopKind>> cases{
        {"GNOME", DesktopKind::Gnome},
        {"ubuntu:GNOME", DesktopKind::Gnome},
        {"Budgie:GNOME", DesktopKind::Gnome},
        {"X-Cinnamon", DesktopKind::Cinnamon},
        {"MATE", DesktopKind::Mate},
        {"XFCE", DesktopKind::Xfce},
        {"KDE", DesktopKind::Kde},
        {"LXQt:KDE", DesktopKind::Kde},
        {"Enlightenment", DesktopKind::Unsupported},
        {"", DesktopKind::Unsupported},
    };
    for (const auto &[name, kind] : cases) {
        // The test lower-cases the string and splits it itself, dropping empty parts, so an empty
        // variable reaches desktopKind as an empty list.
        const QStringList names = QString::fromLatin1(name).toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
        EXPECT_EQ(desktopKind(names), kind) << name;
    }
}

struct ToolCase {
    const char *desktop;
    const char *tool;
    QByteArray answer; // what the tool prints (its key, property or option list)
    WallpaperPlacement placement;
    // The argument lists the fake tool must have received, in order.
    QList<QStringList> calls;
};

TEST(Wallpaper, EachDesktopIsToldThroughItsOwnTool)
{
    const QString gnome = QStringLiteral("org.gnome.desktop.background");
    const QString cinnamon = QStringLiteral("org.cinnamon.desktop.background");
    const QString xfce = QStringLiteral("xfce4-desktop");
    // monitor1 already has both image-style and last-image.
    const QString monitor1 = QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/");
    // monitor2 has only last-image, so its image-style must be created.
    const QString monitor2 = QStringLiteral("/backdrop/screen0/monitoreDP-1/workspace1/");
    // GNOME lists the keys first and sets picture-uri-dark only when that key exists. Tiled maps
    // to 'wallpaper' and Centred to 'centered'. Cinnamon and MATE are written without listing, and
    // MATE takes a quoted path in picture-filename instead of a URI. Xfce lists its properties and
    // then, for each backdrop prefix with a last-image, sets style 2 and the picture with
    // --create. The /other property lies outside /backdrop and is left alone. KDE reads --help
    // first, then passes pad for Centred or tile for Tiled.
    const QList<ToolCase> cases{
        {"ubuntu:GNOME",
         "gsettings",
         "picture-options\npicture-uri\npicture-uri-dark\n",
         WallpaperPlacement::Tiled,
         {{"list-keys", gnome},
          {"set", gnome, "picture-options", "'wallpaper'"},
          {"set", gnome, "picture-uri", pictureUri},
          {"set", gnome, "picture-uri-dark", pictureUri}}},
        {"GNOME",
         "gsettings",
         "picture-options\npicture-uri\n",
         WallpaperPlacement::Centred,
         {{"list-keys", gnome},
          {"set", gnome, "picture-options", "'centered'"},
          {"set", gnome, "picture-uri", pictureUri}}},
        {"X-Cinnamon",
         "gsettings",
         {},
         WallpaperPlacement::Centred,
         {{"set", cinnamon, "picture-options", "'centered'"}, {"set", cinnamon, "picture-uri", pictureUri}}},
        {"MATE",
         "gsettings",
         {},
         WallpaperPlacement::Tiled,
         {{"set", "org.mate.background", "picture-options", "'wallpaper'"},
          {"set", "org.mate.background", "picture-filename", "'/home/u/.local/share/tervolo/Qorvel\\'s pic.bmp'"}}},
        {"XFCE",
         "xfconf-query",
         (monitor1 + "image-style\n" + monitor1 + "last-image\n" + monitor2 + "last-image\n/other/last-image\n")
             .toUtf8(),
         WallpaperPlacement::Tiled,
         {{"--channel", xfce, "--list"},
          {"--channel", xfce, "--property", monitor1 + "image-style", "--create", "--type", "int", "--set", "2"},
          {"--channel", xfce, "--property", monitor1 + "last-image", "--create", "--type", "string", "--set", picture},
          {"--channel", xfce, "--property", monitor2 + "image-style", "--create", "--type", "int", "--set", "2"},
          {"--channel", xfce, "--property", monitor2 + "last-image", "--create", "--type", "string", "--set",
           picture}}},
        {"KDE",
         "plasma-apply-wallpaperimage",
         "  -f, --fill-mode <fill-mode>  How the image fills\n",
         WallpaperPlacement::Centred,
         {{"--help"}, {"--fill-mode", "pad", picture}}},
        {"KDE",
         "plasma-apply-wallpaperimage",
         "  -f, --fill-mode <fill-mode>\n",
         WallpaperPlacement::Tiled,
         {{"--help"}, {"--fill-mode", "tile", picture}}},
    };
    for (const ToolCase &c : cases) {
        test::FakePrograms fakes;
        // The fake prints the canned answer and exits with 0.
        fakes.add(QString::fromLatin1(c.tool), c.answer);
        // The variable stays set for the process after the case, so every case sets it again.
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        SystemProgramRunner runner;
        const WallpaperResult result = DesktopWallpaperSetter(runner).set(picture, c.placement);
        EXPECT_TRUE(result.ok) << c.desktop << ' ' << result.error.toStdString();
        // No note is given when the tool supports the requested placement.
        EXPECT_EQ(result.note, QString()) << c.desktop;
        EXPECT_EQ(fakes.calls(QString::fromLatin1(c.tool)), c.calls) << c.desktop;
    }
}

// When --help does not mention --fill-mode, the picture is passed alone. The result is still ok,
// with a note that the placement was not applied.
TEST(Wallpaper, APlasmaToolWithoutFillModeSetsThePictureAndSaysSo)
{
    test::FakePrograms fakes;
    fakes.add(QStringLiteral("plasma-apply-wallpaperimage"), "Usage: plasma-apply-wallpaperimage [options] image\n");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    SystemProgramRunner runner;
    const WallpaperResult result = DesktopWallpaperSetter(runner).set(picture, WallpaperPlacement::Tiled);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.note.isEmpty());
    EXPECT_EQ(fakes.calls(QStringLiteral("plasma-apply-wallpaperimage")), QList<QStringList>({{"--help"}, {picture}}));
}

// An unknown desktop or a missing tool is found by check(), before the
// program writes anything; the rest only when the tool runs.
TEST(Wallpaper, FailuresAndUnknownDesktopsAreReported)
{
    struct Case {
        const char *desktop;
        // When a case has no answer, the fake prints "No such schema" and exits with 1.
        const char *tool; // installed, failing with exit code 1 unless answer is set
        QByteArray answer;
        const char *error;
        // Whether check() finds this problem before the tool runs.
        bool foundByCheck;
    };
    // The first four problems show up without running a tool: an unknown desktop, an unset
    // variable, and a desktop whose own tool is missing. On Xfce, only gsettings is installed. The
    // other three fail only when the tool runs: its exit code and output go into the error, and an
    // Xfce list with no /backdrop property leaves nothing to set.
    const QList<Case> cases{
        {"Enlightenment", "gsettings", {}, "Tervolo cannot set the wallpaper on this desktop (Enlightenment).", true},
        {"",
         "gsettings",
         {},
         "Tervolo cannot set the wallpaper on this desktop: it does not tell which desktop it is "
         "(XDG_CURRENT_DESKTOP is not set).",
         true},
        {"GNOME", "", {}, "gsettings is not installed.", true},
        {"XFCE", "gsettings", {}, "xfconf-query is not installed.", true},
        {"GNOME", "gsettings", {}, "gsettings failed (exit code 1). No such schema", false},
        {"XFCE", "xfconf-query", "/other\n", "The Xfce desktop has no backdrop whose picture could be set.", false},
        {"KDE",
         "plasma-apply-wallpaperimage",
         {},
         "plasma-apply-wallpaperimage failed (exit code 1). No such schema",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desktop);
        test::FakePrograms fakes;
        // An empty tool name installs no program at all.
        if (*c.tool)
            fakes.add(QString::fromLatin1(c.tool), c.answer.isEmpty() ? "No such schema\n" : c.answer,
                      c.answer.isEmpty() ? 1 : 0);
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        SystemProgramRunner runner;
        DesktopWallpaperSetter setter(runner);
        const WallpaperResult checked = setter.check();
        // check() fails exactly when the problem can be found before any call. set() reports the
        // same error text in every case.
        EXPECT_EQ(checked.ok, !c.foundByCheck);
        EXPECT_EQ(checked.error, c.foundByCheck ? QString::fromLatin1(c.error) : QString());
        const WallpaperResult result = setter.set(picture, WallpaperPlacement::Tiled);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QString::fromLatin1(c.error));
    }
}

// Reads one key with the real gsettings, waiting up to 30 seconds, and trims the trailing newline
// so the value can be compared, such as 'wallpaper'.
QString gsettingsGet(const QString &gsettings, const char *key)
{
    QProcess process;
    process.start(gsettings,
                  {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), QString::fromLatin1(key)});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// GLib's own gsettings, writing into a key file in the test's private
// config folder instead of the user's settings.
TEST(Wallpaper, GsettingsStoresTheChoice)
{
    // The test is skipped when gsettings is absent or the GNOME background schema is not
    // installed, because the keys being written would not exist.
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        GTEST_SKIP() << "gsettings is not installed";
    QProcess schemas;
    schemas.start(gsettings, {QStringLiteral("list-schemas")});
    schemas.waitForFinished(30000);
    if (!schemas.readAllStandardOutput().contains("org.gnome.desktop.background\n"))
        GTEST_SKIP() << "the GNOME desktop schemas are not installed";
    // GLib's keyfile backend stores settings in glib-2.0/settings/keyfile under XDG_CONFIG_HOME,
    // which is the file read back at the end.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    SystemProgramRunner runner;
    DesktopWallpaperSetter setter(runner);
    const QString wallpaper = QStringLiteral("/home/u/wall paper.bmp");
    ASSERT_TRUE(setter.set(wallpaper, WallpaperPlacement::Tiled).ok);
    EXPECT_EQ(gsettingsGet(gsettings, "picture-options"), QStringLiteral("'wallpaper'"));
    // The space in the path must appear as %20 in the stored URI.
    EXPECT_EQ(gsettingsGet(gsettings, "picture-uri"), QStringLiteral("'file:///home/u/wall%20paper.bmp'"));

    // A second call with a different placement overwrites the option stored by the first.
    ASSERT_TRUE(setter.set(wallpaper, WallpaperPlacement::Centred).ok);
    EXPECT_EQ(gsettingsGet(gsettings, "picture-options"), QStringLiteral("'centered'"));
    EXPECT_TRUE(test::readFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile"))
                    .contains("picture-options='centered'"));
}

} // namespace
} // namespace tervolo
