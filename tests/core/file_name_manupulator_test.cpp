/*
 * Checks how the shared FileNames object splits paths into parts, tells real entries from names
 * that only look like patterns, and changes file permissions. Each row of the split table runs one
 * path through the four getters. The existence test builds a temporary folder holding a plain
 * file, a file whose name looks like a wildcard set, a folder and a dangling link. That lets
 * wildcard names and trailing slashes be told apart from real entries.
 */
#include "core/file_name_manupulator.h"

#include "support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// One row of the split table: a path and its expected drive, folder, extension and bare name, all
// as UTF-8 text.
struct NameCase {
    const char *path;
    const char *drive;
    const char *folder;
    const char *extension;
    const char *bare;
};

TEST(FileNameManupulator, SplitsPaths)
{
    // Only the last dot splits, so a.b.jpg keeps a.b as its bare name. A trailing dot gives an
    // empty extension and drops the dot. A leading dot (.hidden) makes the whole name the
    // extension with an empty bare name. A relative path's drive is its first folder, as rel/
    // shows, and letter case is kept (WMF).
    const NameCase cases[] = {
        {"/pics/a.b.jpg", "/", "/pics/", "jpg", "a.b"},
        {"/pics/a.bmp", "/", "/pics/", "bmp", "a"},
        {"/pics/sunset.jpeg", "/", "/pics/", "jpeg", "sunset"},
        {"/my.dir/readme", "/", "/my.dir/", "", "readme"},
        {"readme", "", "", "", "readme"},
        {"a.kyv", "", "", "kyv", "a"},
        {"/x/y", "/", "/x/", "", "y"},
        {"/x/y.", "/", "/x/", "", "y"},
        {"/x/ab", "/", "/x/", "", "ab"},
        {"/x/back\\slash.gif", "/", "/x/", "gif", "back\\slash"},
        {"/x/star*.ico", "/", "/x/", "ico", "star*"},
        {"rel/sub/pic.WMF", "rel/", "rel/sub/", "WMF", "pic"},
        {"/x/.hidden", "/", "/x/", "hidden", ""},
        {"", "", "", "", ""},
    };
    for (const NameCase &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        // Every row fails on the same lines, so SCOPED_TRACE tags each failure with that row's
        // path.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNames.GetDriveName(path), QString::fromUtf8(c.drive));
        EXPECT_EQ(FileNames.GetFilePath(path), QString::fromUtf8(c.folder));
        EXPECT_EQ(FileNames.GetFileExtention(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(FileNames.GetBareFileName(path), QString::fromUtf8(c.bare));
    }
    // A slash is added only when none ends the path, and an empty path becomes the root.
    EXPECT_EQ(FileNames.AddSlashWithPath(QString()), QStringLiteral("/"));
    EXPECT_EQ(FileNames.AddSlashWithPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FileNames.AddSlashWithPath(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
}

TEST(FileNameManupulator, ExistenceNeverTreatsNamesAsPatterns)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::writeFile(root + QStringLiteral("/a.jpg"), "x");
    // A real file named [ab].jpg: were names read as glob patterns, [ab].jpg would also match
    // a.jpg, and *.jpg or ?.jpg would count as existing.
    test::writeFile(root + QStringLiteral("/[ab].jpg"), "x");
    QDir().mkdir(root + QStringLiteral("/sub"));
    // The target gone is never made, so dangling is a link to nothing; the table still expects it
    // to count as existing.
    QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling"));

    // The folder sub exists but sub/ does not, so a trailing slash is refused; the root and an
    // empty path both read as missing.
    const std::pair<QString, bool> cases[] = {
        {root + QStringLiteral("/a.jpg"), true},
        {root + QStringLiteral("/*.jpg"), false},
        {root + QStringLiteral("/?.jpg"), false},
        {root + QStringLiteral("/[ab].jpg"), true},
        {root + QStringLiteral("/b.jpg"), false},
        {root + QStringLiteral("/sub"), true},
        {root + QStringLiteral("/sub/"), false},
        {root + QStringLiteral("/dangling"), true},
        {QStringLiteral("/"), false},
        {QString(), false},
    };
    for (const auto &[path, exists] : cases)
        EXPECT_EQ(FileNames.FileExists(path), exists) << path.toStdString();

    EXPECT_EQ(FileNames.GetShortFileName(root + QStringLiteral("/a.jpg")), root + QStringLiteral("/a.jpg"));
    EXPECT_EQ(FileNames.GetShortFileName(root + QStringLiteral("/*.jpg")), QString());
    EXPECT_EQ(FileNames.GetShortFileName(QString()), QString());
}

TEST(FileNameManupulator, TemporaryAttributeMakesTheFilePrivate)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/KyvTmp.tmp");
    test::writeFile(path, "x");
    // ASSERT stops here on failure, since the permission check below would mean nothing for a file
    // whose attribute was not set.
    ASSERT_TRUE(FileNames.SetFileAttribute(path, 256));
    // The mask 0x7077 keeps the owner, group and other bits of QFile::Permissions and drops the
    // current-user bits, so only owner read and write may remain.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(FileNames.SetFileAttribute(dir.path() + QStringLiteral("/missing"), 256));
}

} // namespace
} // namespace tervolo
