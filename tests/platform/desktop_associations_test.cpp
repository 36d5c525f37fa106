/*
 * Tests how ticked extension rows become desktop associations. desktopDefaults maps rows to MIME
 * types with an our-default flag, and MimeAppsList edits mimeapps.list text line by line.
 * DesktopAssociationMirror writes the desktop entry, the user's mimeapps.list and a MIME package,
 * and runs the update tools through a SystemProgramRunner. The Mirror fixture installs fake
 * programs in SetUp so those tool calls are recorded; the last test drops the fakes to use the
 * real xdg-mime and update-mime-database where installed.
 */
#include "libs/settings/folders.h"
#include "platform/shell/desktop_associations.h"
#include "platform/shell/mimeapps_list.h"
#include "platform/shell/program_runner.h"

#include "fake_programs.h"
#include "support/test_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

QList<AssociationRow> rows(const char *extensions, const char *ticks)
{
    QList<AssociationRow> result;
    const QStringList names = QString::fromLatin1(extensions).split(QLatin1Char(' '));
    for (qsizetype i = 0; i < names.size(); ++i)
        result.append({names.at(i), ticks[i] == 'x'});
    return result;
}

// Nine extensions but eight types, since .jpg and .jpe both map to image/jpeg.
const char *const nineRows = ".bmp .gif .jpg .wmf .emf .ico .cur .kyv .jpe";

TEST(DesktopDefaults, TypesSharedByRowsAreOursWhenAnyRowIsTicked)
{
    struct Case {
        const char *extensions;
        const char *ticks;
        QList<MimeDefault> expected;
    };
    // A type is ours when any of its rows is ticked, and extensions match regardless of case. An
    // unknown extension such as .txt adds no type. In "x.x..x.x." the unticked .jpe still leaves
    // image/jpeg true through .jpg, and types follow the order in which they first appear.
    const QList<Case> cases{
        {".jpg .jpe", "x.", {{"image/jpeg", true}}},
        {".jpg .jpe", ".x", {{"image/jpeg", true}}},
        {".jpg .jpe", "..", {{"image/jpeg", false}}},
        {".JPG .txt", "xx", {{"image/jpeg", true}}},
        {nineRows,
         "x.x..x.x.",
         {{"image/bmp", true},
          {"image/gif", false},
          {"image/jpeg", true},
          {"image/wmf", false},
          {"image/emf", false},
          {"image/vnd.microsoft.icon", true},
          {"image/x-win-bitmap", false},
          {"application/x-tervolo-kyv", true}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desktopDefaults(rows(c.extensions, c.ticks)), c.expected) << c.extensions << ' ' << c.ticks;
}

TEST(MimeAppsListText, EditsTouchOnlyTheirOwnLine)
{
    struct Case {
        const char *before;
        bool set;
        const char *type;
        const char *after;
    };
    // Covers these edits: empty text gains the group; a text without the group gets it appended
    // after a blank line; an existing group takes the new line before its blank line. Setting
    // moves our id to the front, trims the spaces around '=' and adds a final ';'. Removing drops
    // only our id and drops the line once it is empty, keeping CRLF endings. Removing when we are
    // not a default, or are only an added association, changes nothing.
    const QList<Case> cases{
        {"", true, "image/bmp", "[Default Applications]\nimage/bmp=tervolo.desktop;\n"},
        {"# mine\n[Added Associations]\nimage/bmp=a.desktop;", true, "image/bmp",
         "# mine\n[Added Associations]\nimage/bmp=a.desktop;\n\n[Default Applications]\nimage/bmp=tervolo.desktop;\n"},
        {"[Default Applications]\nimage/gif=a.desktop\n\n[Added Associations]\nx=y;\n", true, "image/bmp",
         "[Default Applications]\nimage/gif=a.desktop\nimage/bmp=tervolo.desktop;\n\n[Added Associations]\nx=y;\n"},
        {"[Default Applications]\nimage/bmp = a.desktop;tervolo.desktop;b.desktop\n", true, "image/bmp",
         "[Default Applications]\nimage/bmp=tervolo.desktop;a.desktop;b.desktop;\n"},
        {"[Default Applications]\nimage/bmp=tervolo.desktop;a.desktop;\nimage/gif=tervolo.desktop;\n", false,
         "image/bmp", "[Default Applications]\nimage/bmp=a.desktop;\nimage/gif=tervolo.desktop;\n"},
        {"[Default Applications]\r\nimage/gif=tervolo.desktop;\r\nimage/png=a.desktop\r\n", false, "image/gif",
         "[Default Applications]\r\nimage/png=a.desktop\r\n"},
        {"[Default Applications]\r\nimage/png=a.desktop\r\n", false, "image/png",
         "[Default Applications]\r\nimage/png=a.desktop\r\n"},
        {"[Added Associations]\nimage/gif=tervolo.desktop;\n", false, "image/gif",
         "[Added Associations]\nimage/gif=tervolo.desktop;\n"},
    };
    for (const Case &c : cases) {
        MimeAppsList list(QString::fromLatin1(c.before));
        if (c.set)
            list.setDefault(QString::fromLatin1(c.type), QStringLiteral("tervolo.desktop"));
        else
            list.removeDefault(QString::fromLatin1(c.type), QStringLiteral("tervolo.desktop"));
        EXPECT_EQ(list.text(), QString::fromLatin1(c.after)) << c.before;
    }
}

class Mirror : public testing::Test {
protected:
    QString desktopFile() const { return dataHome() + QStringLiteral("/applications/tervolo.desktop"); }
    QString mimeApps() const { return configHome() + QStringLiteral("/mimeapps.list"); }
    QString package() const { return dataHome() + QStringLiteral("/mime/packages/tervolo.xml"); }
    // Applies all nine rows with `ticks` and an executable path containing a space; the returned
    // list holds the problems, empty when everything succeeded.
    QStringList apply(const char *ticks)
    {
        return mirror.apply(rows(nineRows, ticks), QStringLiteral("/opt/Tervolo 6/tervix"));
    }

    // The fakes are created here, not in the member initializer, so that a test can reset them.
    void SetUp() override { fakes.emplace(); }

    std::optional<test::FakePrograms> fakes;
    SystemProgramRunner runner;
    // Declared after `runner`, so the runner it is constructed with already exists.
    DesktopAssociationMirror mirror{runner};
};

TEST_F(Mirror, TickedRowsBecomeTheDesktopsDefaults)
{
    fakes->add(QStringLiteral("update-mime-database"));
    fakes->add(QStringLiteral("update-desktop-database"));
    // The result is an empty problem list, meaning nothing failed.
    EXPECT_EQ(apply("x.x..x.x."), QStringList());

    // Exec quotes the path because of its space, and MimeType lists all eight types whatever the
    // ticks.
    EXPECT_EQ(test::readFile(desktopFile()),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Tervolo\n"
                         "GenericName=Picture Viewer\n"
                         "Comment=View pictures\n"
                         "Icon=tervolo\n"
                         "Exec=\"/opt/Tervolo 6/tervix\" %f\n"
                         "Terminal=false\n"
                         "Categories=Graphics;Viewer;\n"
                         "MimeType=image/bmp;image/gif;image/jpeg;image/wmf;image/emf;image/vnd.microsoft.icon;"
                         "image/x-win-bitmap;application/x-tervolo-kyv;\n"));
    // Only the four ticked types (bmp, jpeg, icon, kyv) become defaults.
    EXPECT_EQ(test::readFile(mimeApps()),
              QByteArray("[Default Applications]\n"
                         "image/bmp=tervolo.desktop;\n"
                         "image/jpeg=tervolo.desktop;\n"
                         "image/vnd.microsoft.icon=tervolo.desktop;\n"
                         "application/x-tervolo-kyv=tervolo.desktop;\n"));
    EXPECT_EQ(test::readFile(package()), containerMimePackage());
    // Each tool is called once, with its folder as the only argument.
    EXPECT_EQ(fakes->calls(QStringLiteral("update-mime-database")), QList<QStringList>({{dataHome() + "/mime"}}));
    EXPECT_EQ(fakes->calls(QStringLiteral("update-desktop-database")),
              QList<QStringList>({{dataHome() + "/applications"}}));
}

TEST_F(Mirror, UntickingRemovesOnlyOurs)
{
    // Holds a comment, another program's ids and an added association, all of which must survive.
    const QByteArray foreign = "# kept as written\n"
                               "[Default Applications]\n"
                               "image/bmp=other.desktop;tervolo.desktop;\n"
                               "image/jpeg=tervolo.desktop;\n"
                               "text/plain=editor.desktop\n"
                               "\n"
                               "[Added Associations]\n"
                               "image/jpeg=tervolo.desktop;\n";
    test::writeFile(mimeApps(), foreign);
    // Ticks every row first, so the unticking below has something of ours to remove.
    apply("xxxxxxxxx");
    ASSERT_TRUE(QFileInfo::exists(package()));

    EXPECT_EQ(apply("........."), QStringList());
    // Only tervolo.desktop leaves the defaults: the jpeg line goes because it named only us, and
    // Added Associations stays.
    EXPECT_EQ(test::readFile(mimeApps()),
              QByteArray("# kept as written\n"
                         "[Default Applications]\n"
                         "image/bmp=other.desktop;\n"
                         "text/plain=editor.desktop\n"
                         "\n"
                         "[Added Associations]\n"
                         "image/jpeg=tervolo.desktop;\n"));
    EXPECT_FALSE(QFileInfo::exists(desktopFile()));
    EXPECT_FALSE(QFileInfo::exists(package()));
}

TEST_F(Mirror, OneTickedJpegRowKeepsTheSharedDefault)
{
    // .jpg is ticked first, then .jpe alone; image/jpeg must stay ours because .jpe shares it.
    apply("..x......");
    apply("........x");
    EXPECT_EQ(MimeAppsList(QString::fromUtf8(test::readFile(mimeApps())))
                  .entries(QStringLiteral("Default Applications"), QStringLiteral("image/jpeg")),
              QStringList({"tervolo.desktop"}));
    // Rows that a stopped run did not reach leave their types alone.
    EXPECT_TRUE(mirror.apply({{QStringLiteral(".gif"), false}}, QStringLiteral("/t")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(desktopFile()));
}

TEST_F(Mirror, ATypeIsOursOnlyWhileTheDesktopStillOpensItWithUs)
{
    const QString other = dataHome() + QStringLiteral("/applications/other.desktop");
    struct Case {
        const char *name;
        QByteArray otherEntry; // "" for no other program installed
        QByteArray jpegDefaults;
        std::optional<bool> jpg;
    };
    // Cases: the default is ours; an installed program put ahead of us; and a program listed ahead
    // of us that is not installed and so is passed over.
    const QList<Case> cases{
        {"ours", "", "tervolo.desktop;", true},
        {"another made default since", "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n",
         "other.desktop;tervolo.desktop;", false},
        {"the other is not installed", "", "other.desktop;tervolo.desktop;", true},
    };
    for (const Case &c : cases) {
        // Each case reapplies the jpeg tick and removes the other entry first, so cases do not
        // leak into each other.
        apply("..x......");
        QFile::remove(other);
        if (!c.otherEntry.isEmpty())
            test::writeFile(other, c.otherEntry);
        test::writeFile(mimeApps(), "[Default Applications]\nimage/jpeg=" + c.jpegDefaults + "\n");
        EXPECT_EQ(mirror.isOurDefault(QStringLiteral(".jpg")), c.jpg) << c.name;
        EXPECT_EQ(mirror.isOurDefault(QStringLiteral(".JPE")), c.jpg) << c.name;
    }
    // An extension with no known type gives no answer, as opposed to false.
    EXPECT_EQ(mirror.isOurDefault(QStringLiteral(".txt")), std::nullopt);
}

TEST_F(Mirror, FailuresAreReportedAndTheRestIsStillWritten)
{
    fakes->add(QStringLiteral("update-mime-database"), "cannot write cache\n", 1);
    // A plain file placed where the config folder's parent must go, so mimeapps.list cannot be
    // written.
    const QString blocker = QFileInfo(mimeApps()).absolutePath() + QStringLiteral("/../blocker");
    test::writeFile(blocker, "a file, not a folder");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + QStringLiteral("/config")));

    const QStringList problems = apply(".......x.");
    // Expected: first the mimeapps.list failure, then the failing tool's exit code and output.
    ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(problems.at(0).contains(QStringLiteral("mimeapps.list")));
    EXPECT_TRUE(problems.at(1).startsWith(QStringLiteral("update-mime-database failed (exit code 1). cannot write")));
    // Both files outside the config folder are still written despite the failures.
    EXPECT_TRUE(QFileInfo::exists(package()));
    EXPECT_TRUE(QFileInfo::exists(desktopFile()));
}

// What the desktop itself answers, through its own tools where installed.
TEST_F(Mirror, TheDesktopToolsAgree)
{
    // Drops the fakes so the real tools found on the system are used.
    fakes.reset();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString updateMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (xdgMime.isEmpty() && updateMime.isEmpty())
        GTEST_SKIP() << "neither xdg-mime nor update-mime-database is installed";
    const auto query = [&](const char *type) {
        QProcess process;
        process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)});
        process.waitForFinished(30000);
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    };

    // Ticks .bmp, .jpg and .kyv.
    EXPECT_EQ(apply("x.x....x."), QStringList());
    if (!xdgMime.isEmpty()) {
        EXPECT_EQ(query("image/bmp"), QStringLiteral("tervolo.desktop"));
        EXPECT_EQ(query("image/jpeg"), QStringLiteral("tervolo.desktop"));
    }
    if (!updateMime.isEmpty()) {
        // The rebuilt database must carry the package's glob for .kyv.
        EXPECT_TRUE(
            test::readFile(dataHome() + QStringLiteral("/mime/globs2")).contains("application/x-tervolo-kyv:*.kyv"));
    }

    EXPECT_EQ(apply("........."), QStringList());
    if (!xdgMime.isEmpty()) {
        EXPECT_NE(query("image/bmp"), QStringLiteral("tervolo.desktop"));
    }
    if (!updateMime.isEmpty()) {
        // After unticking, the package is gone and the rebuilt globs no longer mention the type.
        EXPECT_FALSE(test::readFile(dataHome() + QStringLiteral("/mime/globs2")).contains("x-tervolo-kyv"));
    }
}

} // namespace
} // namespace tervolo
