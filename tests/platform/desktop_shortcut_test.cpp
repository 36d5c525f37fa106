#include "platform/shell/desktop_shortcut.h"

#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_entry.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

const QString program = QStringLiteral("/opt/Tervolo 6/tervix");
constexpr auto mode0755 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QString home() { return qEnvironmentVariable("HOME"); }

QFileDevice::Permissions unixMode(const QString &path)
{
    // Qt repeats the owner's bits as the "user" bits; only the mode bits count here.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST(DesktopShortcut, CreatedReplacedAndRemovedInTheDesktopFolder)
{
    DesktopFolderShortcut shortcut;
    const QString link = home() + QStringLiteral("/Desktop/Tervolo.desktop");
    ASSERT_EQ(shortcut.path(), link);
    EXPECT_EQ(shortcut.target(), QString());

    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_EQ(test::readFile(link),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Tervolo\n"
                         "Exec=\"/opt/Tervolo 6/tervix\" %f\n"
                         "Path=/opt/Tervolo 6\n"
                         "Icon=tervolo\n"
                         "Terminal=false\n"));
    EXPECT_EQ(unixMode(link), mode0755);
    EXPECT_TRUE(shortcut.pointsTo(program));
    EXPECT_FALSE(shortcut.pointsTo(QStringLiteral("/opt/tervolo 6/tervix")));
    // A picture dropped on the icon reaches the program as its one argument.
    const std::optional<DesktopEntry> entry = DesktopEntry::read(link);
    ASSERT_TRUE(entry.has_value());
    const QString dropped = QStringLiteral("/home/u/My \"Pictures\"/a b.jpg");
    ExecFields fields;
    fields.file = dropped;
    EXPECT_EQ(expandExec(entry->value(QStringLiteral("Exec")), fields), QStringList({program, dropped}));
    EXPECT_EQ(expandExec(entry->value(QStringLiteral("Exec")), {}), QStringList({program}));

    // A foreign shortcut of that name, with a mode of its own, is replaced whole.
    test::writeFile(link, "[Desktop Entry]\nType=Application\nExec=/usr/bin/other %f\n");
    QFile::setPermissions(link, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(shortcut.target(), QStringLiteral("/usr/bin/other"));
    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_TRUE(shortcut.pointsTo(program));
    EXPECT_EQ(unixMode(link), mode0755);
    EXPECT_EQ(QDir(QFileInfo(link).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Tervolo.desktop"}));

    ASSERT_TRUE(shortcut.remove().ok);
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_TRUE(shortcut.remove().ok);
}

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
        test::writeFile(shortcut.path(), QByteArray("[Desktop Entry]\nType=Application\n") + line);
        EXPECT_EQ(shortcut.target(), QString::fromUtf8(target)) << line;
    }
}

TEST(DesktopShortcut, FollowsTheUsersDesktopFolderAndNeverWritesElsewhere)
{
    test::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    DesktopFolderShortcut shortcut;
    const QString link = home() + QStringLiteral("/Schreibtisch/Tervolo.desktop");
    ASSERT_EQ(shortcut.path(), link);

    // A link of that name is replaced itself; what it pointed to stays untouched.
    const QString victim = home() + QStringLiteral("/.profile");
    test::writeFile(victim, "keep me");
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(shortcut.create(program).ok);
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(shortcut.pointsTo(program));

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(shortcut.remove().ok);
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));

    // A desktop folder that cannot exist: the shortcut fails, nothing is written.
    test::writeFile(home() + QStringLiteral("/plain-file"), "x");
    test::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
                    "XDG_DESKTOP_DIR=\"$HOME/plain-file/Desktop\"\n");
    const ShortcutResult failed = shortcut.create(program);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(test::readFile(home() + QStringLiteral("/plain-file")), QByteArray("x"));
}

} // namespace
} // namespace tervolo
