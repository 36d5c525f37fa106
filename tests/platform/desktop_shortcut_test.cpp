/*
 * Tests the launcher that the program places in the user's desktop folder: where it goes, the
 * exact text it holds, how its target is read back from the Exec line, and when an existing
 * launcher of the same name counts as the program's own. Each test builds a DesktopFolderShortcut
 * and reads path() to learn the file it will use. It then drives create(), target(), pointsTo()
 * and remove(), and checks the files on disk afterwards. Every path is built from HOME and
 * XDG_CONFIG_HOME at the time of the call, so the launcher's folder follows whatever those
 * variables hold.
 */
#include "platform/shell/desktop_shortcut.h"

#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_entry.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// The program path holds a blank, so the Exec line must quote it, and the Path key must be its
// folder, "/opt/Tervolo 6".
const QString program = QStringLiteral("/opt/Tervolo 6/tervix");
// Owner read, write and execute, plus read and execute for group and others, written as Qt flags
// so it compares directly with unixMode().
constexpr auto mode0755 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Read afresh on each call, so it reflects whatever HOME the process has at that moment.
QString home() { return qEnvironmentVariable("HOME"); }

// For a file of mode 0755 this yields exactly mode0755, with no duplicate user bits to spoil the
// comparison.
QFileDevice::Permissions unixMode(const QString &path)
{
    // Qt repeats the owner's bits as the "user" bits; only the mode bits count here.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// One shortcut's whole life: the first create writes the full entry, a second create replaces our
// own entry of another mode and target, and remove deletes it, then succeeds again with nothing
// left to delete.
TEST(DesktopShortcut, CreatedReplacedAndRemovedInTheDesktopFolder)
{
    DesktopFolderShortcut shortcut;
    const QString link = home() + QStringLiteral("/Desktop/Tervolo.desktop");
    ASSERT_EQ(shortcut.path(), link);
    // Before any create there is no file at path(), so the target is empty.
    EXPECT_EQ(shortcut.target(), QString());

    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_EQ(test::readFile(link),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Tervolo\n"
                         "Exec=\"/opt/Tervolo 6/tervix\" %f\n"
                         "Path=/opt/Tervolo 6\n"
                         "Icon=tervolo\n"
                         "Terminal=false\n"
                         "X-Tervolo-Shortcut=true\n"));
    EXPECT_EQ(unixMode(link), mode0755);
    EXPECT_TRUE(shortcut.pointsTo(program));
    // pointsTo compares the path exactly: a path that differs only in the case of one letter is
    // another program.
    EXPECT_FALSE(shortcut.pointsTo(QStringLiteral("/opt/tervolo 6/tervix")));
    // A picture dropped on the icon reaches the program as its one argument.
    const std::optional<DesktopEntry> entry = DesktopEntry::read(link);
    ASSERT_TRUE(entry.has_value());
    // The dropped name holds blanks and double quotes, and expandExec must hand it over unchanged
    // as a single argument.
    const QString dropped = QStringLiteral("/home/u/My \"Pictures\"/a b.jpg");
    ExecFields fields;
    fields.file = dropped;
    EXPECT_EQ(expandExec(entry->value(QStringLiteral("Exec")), fields), QStringList({program, dropped}));
    // With no file given, %f expands to nothing, which leaves only the program.
    EXPECT_EQ(expandExec(entry->value(QStringLiteral("Exec")), {}), QStringList({program}));

    // Our own shortcut, with a mode of its own and for another program, is replaced whole.
    test::writeFile(link, shortcutEntry(QStringLiteral("/usr/bin/other"), QStringLiteral("tervolo")));
    // Mode 0600 here proves that the later create sets the mode again rather than keeping the old
    // file's mode.
    QFile::setPermissions(link, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(shortcut.target(), QStringLiteral("/usr/bin/other"));
    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_TRUE(shortcut.pointsTo(program));
    EXPECT_EQ(unixMode(link), mode0755);
    // Only the launcher is left in the folder, even counting hidden files, so the replacement
    // leaves no temporary file beside it.
    EXPECT_EQ(QDir(QFileInfo(link).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Tervolo.desktop"}));

    ASSERT_TRUE(shortcut.remove().ok);
    EXPECT_FALSE(QFileInfo::exists(link));
    // Removing a shortcut that is already gone still reports success.
    EXPECT_TRUE(shortcut.remove().ok);
}

// Exec's first word is the target, bare or in quotes. Four backslashes in the file come out as one
// in the target, so the value is unescaped twice. An unclosed quote, an empty Exec or no Exec at
// all gives an empty target.
TEST(DesktopShortcut, TheTargetIsReadFromExec)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"Exec=/opt/t/tervix %f\n", "/opt/t/tervix"},
        {"Exec=\"/opt/T 6/tervix\" %f\n", "/opt/T 6/tervix"}, // ours
        {"Exec=\"/opt/T 6/tervix\"\n", "/opt/T 6/tervix"},    // ours before it took dropped files
        {"Exec=\"/opt/a \\\\\\\\ b/tervix\"\n", "/opt/a \\ b/tervix"},
        {"Exec=\"/opt/t/tervix\n", ""}, // open quote
        {"Exec=\n", ""},
        {"Name=No Exec\n", ""},
    };
    DesktopFolderShortcut shortcut;
    for (const auto &[line, target] : cases) {
        // Every case carries the same marker line, so only the Exec line differs between them.
        test::writeFile(shortcut.path(), QByteArray("[Desktop Entry]\nX-Tervolo-Shortcut=true\n") + line);
        EXPECT_EQ(shortcut.target(), QString::fromUtf8(target)) << line;
    }
}

// A launcher counts as own only when it carries the marker set to true or matches an earlier
// build's entry byte for byte; an added Comment line already makes it the user's. When it is not
// own, path() moves to "Tervolo (2).desktop", and create and remove touch only that file.
TEST(DesktopShortcut, ALauncherOfTheSameNameThatTheUserMadeIsNeverTouched)
{
    const QByteArray usersOwn = "[Desktop Entry]\nType=Application\nName=Tervolo (my holiday photos)\n"
                                "Exec=\"/opt/Tervolo 6/tervix\" /home/me/Holidays/first.jpg\n";
    const QByteArray earlierBuild = "[Desktop Entry]\nType=Application\nName=Tervolo\n"
                                    "Exec=\"/opt/Tervolo 6/tervix\" %f\nPath=/opt/Tervolo 6\nIcon=tervolo\n"
                                    "Terminal=false\n";
    const QByteArray earliestBuild = "[Desktop Entry]\nType=Application\nName=Tervolo\n"
                                     "Exec=\"/opt/Old/tervix\"\nPath=/opt/Old\nIcon=tervolo\nTerminal=false\n";
    const struct {
        const char *name;
        QByteArray content;
        bool own;
    } cases[] = {
        {"the user's launcher of this program", usersOwn, false},
        {"another program's", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other %f\n", false},
        {"an earlier build's edited by hand", earlierBuild + "Comment=mine\n", false},
        {"marked false", "[Desktop Entry]\nExec=/opt/t/tervix\nX-Tervolo-Shortcut=false\n", false},
        {"an earlier build's", earlierBuild, true},
        {"the earliest build's", earliestBuild, true},
        {"ours", shortcutEntry(QStringLiteral("/opt/Old/tervix"), QStringLiteral("tervolo")), true},
    };
    DesktopFolderShortcut shortcut;
    const QString folder = home() + QStringLiteral("/Desktop");
    const QString first = folder + QStringLiteral("/Tervolo.desktop");
    const QString second = folder + QStringLiteral("/Tervolo (2).desktop");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are cleared so that each case starts with only its one planted file.
        QFile::remove(first);
        QFile::remove(second);
        test::writeFile(first, c.content);
        EXPECT_EQ(isOwnShortcut(first, QStringLiteral("tervolo")), c.own);
        // path() picks the plain name only when the file there is own; otherwise it picks the
        // numbered name.
        ASSERT_EQ(shortcut.path(), c.own ? first : second);
        ASSERT_TRUE(shortcut.create(program).ok);
        ASSERT_TRUE(shortcut.remove().ok);
        // After create and remove, the plain-named file is gone only when it was own, and a user's
        // file keeps its bytes exactly.
        EXPECT_EQ(QFileInfo::exists(first), !c.own);
        if (!c.own) {
            EXPECT_EQ(test::readFile(first), c.content);
        }
        EXPECT_FALSE(QFileInfo::exists(second));
    }

    // Our shortcut beside the user's is still ours once theirs has gone.
    test::writeFile(first, usersOwn);
    ASSERT_TRUE(shortcut.create(program).ok);
    ASSERT_TRUE(QFile::remove(first));
    EXPECT_EQ(shortcut.path(), second);
    EXPECT_TRUE(shortcut.pointsTo(program));
}

TEST(DesktopShortcut, FollowsTheUsersDesktopFolderAndNeverWritesElsewhere)
{
    // user-dirs.dirs moves the desktop to $HOME/Schreibtisch, and path() must follow it.
    test::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    DesktopFolderShortcut shortcut;
    const QString link = home() + QStringLiteral("/Schreibtisch/Tervolo.desktop");
    ASSERT_EQ(shortcut.path(), link);

    // A link of that name is the user's: it stays, and so does what it points to.
    const QString victim = home() + QStringLiteral("/.profile");
    test::writeFile(victim, "keep me");
    QDir().mkpath(QFileInfo(link).absolutePath());
    // A symlink at the launcher's name pointing at a dotfile. create still succeeds without
    // writing through the link or replacing it, and pointsTo shows that the shortcut went under
    // another name.
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(shortcut.pointsTo(program));
    // remove leaves both the link and the file it points to as they were.
    ASSERT_TRUE(shortcut.remove().ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));

    // A desktop folder that cannot exist: the shortcut fails, nothing is written.
    test::writeFile(home() + QStringLiteral("/plain-file"), "x");
    test::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
                    "XDG_DESKTOP_DIR=\"$HOME/plain-file/Desktop\"\n");
    // Creating the folder fails, so create returns ok false with a non-empty error, and the plain
    // file keeps its content.
    const ShortcutResult failed = shortcut.create(program);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(test::readFile(home() + QStringLiteral("/plain-file")), QByteArray("x"));
}

} // namespace
} // namespace tervolo
