/*
 * Tests XdgApplications against a fake XDG layout built in a temporary folder: user and system
 * data and config folders holding desktop entries and mimeapps.list files, with fake programs
 * installed so that the entries' Exec lines resolve. SetUp sets XDG_DATA_DIRS, XDG_CONFIG_DIRS and
 * XDG_CURRENT_DESKTOP and writes every file. Each test then builds XdgApplications for a locale
 * and checks installed(), defaultForType(), defaultFor(), program() and commandFor().
 */
#include "libs/settings/folders.h"
#include "platform/shell/desktop_applications.h"

#include "fake_programs.h"
#include "support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Builds a minimal Application entry whose Exec runs `program` with the %f field code; `extra` is
// appended as is, so each of its lines must end in its own newline.
QByteArray entry(const QByteArray &name, const QByteArray &program, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program + " %f\n" + extra;
}

// The user's folders plus two system data folders and one system config
// folder, with applications that shadow, hide and list each other.
class Applications : public testing::Test {
protected:
    void SetUp() override
    {
        // Each program named by an entry's Exec gets a fake, so entries are judged by their own
        // keys and not by a missing program.
        for (const char *program : {"paint", "zeta", "gwenish", "helper", "viewer"})
            fakes.add(QString::fromLatin1(program));
        // sysA comes before sysB, so sysA's entries outrank sysB's and the user's data folder
        // outranks both.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(at("sysA") + QLatin1Char(':') + at("sysB")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(at("etc")));
        // Names the desktop whose own list, tervolotest-mimeapps.list, is read before the plain
        // mimeapps.list; the image/png case depends on it.
        qputenv("XDG_CURRENT_DESKTOP", "TervoloTest");

        const QString user = dataHome() + QStringLiteral("/applications/");
        // This user entry shadows sysB's "Old Paint", and its Name[de] supplies the name that the
        // de_DE listing expects.
        test::writeFile(user + "paint.desktop",
                        entry("Paint", "paint", "Name[de]=Malen\nIcon=paint\nMimeType=image/bmp;\n"));
        // The user's Hidden copy hides sysA's viewer entirely, which is why image/x-masked ends
        // with no default.
        test::writeFile(user + "viewer.desktop", entry("Viewer", "viewer", "Hidden=true\n"));
        const QString a = at("sysA/applications/");
        test::writeFile(a + "viewer.desktop", entry("Viewer", "viewer", "MimeType=image/x-masked;\n"));
        // An entry in a subfolder takes the id "kde-gwenish.desktop", the subfolder joined to the
        // name with '-'.
        test::writeFile(a + "kde/gwenish.desktop", entry("gwenish", "gwenish", "MimeType=image/x-listed;\n"));
        // NoDisplay keeps helper out of installed(), yet it still serves as the default for
        // image/gif.
        test::writeFile(a + "helper.desktop", entry("Helper", "helper", "NoDisplay=true\n"));
        // This entry and the next two must all be left out: a TryExec naming a missing file, a
        // Link entry, and an Application entry with no Exec.
        test::writeFile(a + "tryexec.desktop", entry("Absent", "paint", "TryExec=/no/such/program\n"));
        test::writeFile(a + "link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
        test::writeFile(a + "noexec.desktop", "[Desktop Entry]\nType=Application\nName=No Exec\n");
        test::writeFile(at("sysB/applications/paint.desktop"), entry("Old Paint", "paint"));
        test::writeFile(at("sysB/applications/zeta.desktop"), entry("Zeta", "zeta"));

        test::writeFile(configHome() + "/tervolotest-mimeapps.list",
                        "[Default Applications]\nimage/png=kde-gwenish.desktop\n");
        // missing.desktop is listed first for image/bmp, so the lookup must pass over it to reach
        // zeta; the removal of zeta for image/x-removed outranks sysA's addition.
        test::writeFile(configHome() + "/mimeapps.list",
                        "[Default Applications]\n"
                        "image/bmp=missing.desktop;zeta.desktop;\n"
                        "image/png=zeta.desktop\n"
                        "image/x-masked=viewer.desktop\n"
                        "[Added Associations]\nimage/gif=helper.desktop;\n"
                        "[Removed Associations]\nimage/x-removed=zeta.desktop;\n");
        // The config folder's list outranks the data folder's list written next, so image/tiff
        // resolves to paint rather than zeta.
        test::writeFile(at("etc/mimeapps.list"), "[Default Applications]\nimage/tiff=paint.desktop;\n");
        // The data folder's list is the weakest; once zeta's addition is removed, paint is left
        // for image/x-removed.
        test::writeFile(a + "mimeapps.list",
                        "[Default Applications]\nimage/tiff=zeta.desktop;\n"
                        "[Added Associations]\nimage/x-removed=zeta.desktop;paint.desktop;\n");
    }

    // Absolute path inside the temporary folder; `relative` carries no leading slash.
    QString at(const char *relative) const { return dir.path() + QLatin1Char('/') + QLatin1String(relative); }

    QTemporaryDir dir;
    test::FakePrograms fakes;
};

TEST_F(Applications, ListShowsUsableEntriesByNameTheUsersFirst)
{
    QStringList shown;
    for (const DesktopApplication &app : XdgApplications(QStringLiteral("de_DE")).installed())
        shown.append(app.id + QLatin1Char('=') + app.name);
    // Sorted by name ignoring case ("gwenish" before "Malen"), and paint shows its German name
    // from the user's entry.
    EXPECT_EQ(shown, QStringList({"kde-gwenish.desktop=gwenish", "paint.desktop=Malen", "zeta.desktop=Zeta"}));
}

TEST_F(Applications, DefaultFollowsThePrecedenceOfTheLists)
{
    const XdgApplications apps(QStringLiteral("C"));
    const QList<std::pair<const char *, const char *>> cases{
        {"image/bmp", "zeta.desktop"},             // a default that is not installed is passed over
        {"image/png", "kde-gwenish.desktop"},      // the desktop's own list comes first
        {"image/tiff", "paint.desktop"},           // config folders before data folders
        {"image/gif", "helper.desktop"},           // added association, also when hidden from menus
        {"image/x-removed", "paint.desktop"},      // a removal hides weaker additions
        {"image/x-listed", "kde-gwenish.desktop"}, // the application's own MimeType
        {"image/x-masked", ""},                    // a hidden entry hides its id everywhere
        {"image/x-none", ""},
    };
    for (const auto &[type, id] : cases) {
        const std::optional<DesktopApplication> app = apps.defaultForType(QString::fromLatin1(type));
        // An empty id in the table stands for no default at all.
        EXPECT_EQ(app ? app->id : QString(), QString::fromLatin1(id)) << type;
    }
}

TEST_F(Applications, DefaultForAFileStartsItAsOneArgument)
{
    // A space and quotes in the path check that commandFor passes the file as a single unquoted
    // argument.
    const QString picture = at("my pictures/a \"b\".bmp");
    test::writeFile(picture, "BM");
    // The MIME database lives in the system's data folders.
    qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ":/usr/local/share:/usr/share");
    const std::optional<DesktopApplication> app = XdgApplications(QStringLiteral("C")).defaultFor(picture);
    ASSERT_TRUE(app.has_value());
    // program() resolves the first word of Exec to the fake's full path.
    EXPECT_EQ(app->program(), fakes.folder() + QStringLiteral("/zeta"));
    EXPECT_EQ(app->commandFor(picture), QStringList({fakes.folder() + QStringLiteral("/zeta"), picture}));

    // A copy whose Exec names an uninstalled program yields an empty program() and no command.
    DesktopApplication gone = *app;
    gone.exec = QStringLiteral("not-installed %f");
    EXPECT_EQ(gone.program(), QString());
    EXPECT_FALSE(gone.commandFor(picture).has_value());
}

TEST_F(Applications, ATerminalProgramRunsInATerminalOrIsLeftOut)
{
    test::writeFile(dataHome() + QStringLiteral("/applications/vim.desktop"), entry("Vim", "vim", "Terminal=true\n"));
    const QString picture = at("a b.bmp");
    // Sets which terminals are installed and which one is expected: gnome-terminal wins over
    // xterm, and x-terminal-emulator over konsole and xterm; kitty takes no option before the
    // command.
    const struct {
        QStringList terminals; // installed besides the programs
        const char *terminal;  // the one used, "" for none
        QStringList option;
    } cases[] = {
        {{}, "", {}},
        {{"xterm"}, "xterm", {"-e"}},
        {{"xterm", "gnome-terminal"}, "gnome-terminal", {"--"}},
        {{"xterm", "konsole", "x-terminal-emulator"}, "x-terminal-emulator", {"-e"}},
        {{"kitty"}, "kitty", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.terminal);
        // These fakes live for one pass of the loop, and the expected paths come from this pass's
        // folder.
        test::FakePrograms programs;
        for (const char *program : {"paint", "zeta", "gwenish", "vim"})
            programs.add(QString::fromLatin1(program));
        for (const QString &terminal : c.terminals)
            programs.add(terminal);
        QStringList shown;
        std::optional<DesktopApplication> vim;
        for (const DesktopApplication &app : XdgApplications(QStringLiteral("C")).installed()) {
            shown.append(app.name);
            if (app.id == QLatin1String("vim.desktop"))
                vim = app;
        }
        const QString terminal = QString::fromLatin1(c.terminal);
        // A Terminal=true entry is listed only when some terminal can run it.
        EXPECT_EQ(shown.contains(QStringLiteral("Vim")), !terminal.isEmpty());
        EXPECT_TRUE(shown.contains(QStringLiteral("Paint")));
        if (terminal.isEmpty())
            continue;
        ASSERT_TRUE(vim.has_value());
        const QString vimPath = programs.folder() + QStringLiteral("/vim");
        EXPECT_EQ(vim->program(), vimPath);
        // Expected: the terminal's full path, then its option, then vim and the picture as
        // separate arguments.
        const QStringList expected =
            QStringList{programs.folder() + QLatin1Char('/') + terminal} + c.option + QStringList{vimPath, picture};
        EXPECT_EQ(vim->commandFor(picture), expected);
    }
}

} // namespace
} // namespace tervolo
