/*
 * Installs the build tree with cmake under a temporary prefix whose last folder name holds a
 * blank, then checks what the install produced. SetUp runs the install once for each test and
 * stops the test if cmake is missing or exits non-zero. prefix, at and program build every checked
 * path from the one temporary directory, so the installed tree goes away with the fixture. One
 * test compares the installed files with what the association code generates itself. The other
 * points XDG_DATA_DIRS at the installed share folder and asks xdg-mime which desktop entry owns
 * each type, after committing associations on and then off.
 */
#include "filetools/association_rows.h"
#include "platform/shell/desktop_associations.h"
#include "platform/shell/program_runner.h"

#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Runs a program to its end; its standard output, trimmed.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds; the output read so far is returned either way.
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Only standard output is returned; standard error is not read.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// cmake --install of this build under a prefix with a blank in its name.
class SlowInstall : public testing::Test {
protected:
    void SetUp() override
    {
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        ASSERT_FALSE(cmake.isEmpty());
        int exitCode = 0;
        const QString output =
            run(cmake, {"--install", QStringLiteral(QT_TESTCASE_BUILDDIR "/.."), "--prefix", prefix()}, &exitCode);
        // cmake's own output is printed when the install fails, so the cause shows in the test
        // log.
        ASSERT_EQ(exitCode, 0) << output.toStdString();
    }
    // Every path checked below starts from this folder, whose name holds a blank.
    QString prefix() const { return dir.filePath(QStringLiteral("usr local")); }
    QString at(const QString &relative) const { return prefix() + QLatin1Char('/') + relative; }
    QString program() const { return at(QStringLiteral("libexec/tervolo/tervix")); }

    QTemporaryDir dir;
};

TEST_F(SlowInstall, EverythingLiesWhereTheDesktopLooksAndNamesTheInstalledProgram)
{
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("libexec/tervolo/compress"))).isExecutable());
    const QFileInfo link(at(QStringLiteral("bin/tervix")));
    EXPECT_TRUE(link.isSymLink());
    // The link in bin must resolve to the very file in libexec, not to a second copy.
    EXPECT_EQ(link.canonicalFilePath(), QFileInfo(program()).canonicalFilePath());

    // The installed entry must equal the one associationDesktopEntry builds for the installed
    // program's path, blank included.
    EXPECT_EQ(test::readFile(at(QStringLiteral("share/applications/tervolo.desktop"))),
              associationDesktopEntry(program()));
    EXPECT_EQ(test::readFile(at(QStringLiteral("share/mime/packages/tervolo.xml"))), containerMimePackage());
    // Each size folder must hold a PNG of exactly that size; a missing file loads as a null image
    // and fails the size check.
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(at(QStringLiteral("share/icons/hicolor/%1x%1/apps/tervolo.png").arg(side)));
        EXPECT_EQ(icon.size(), QSize(side, side)) << side;
    }
    for (const int side : {16, 32}) {
        EXPECT_TRUE(QFileInfo::exists(
            at(QStringLiteral("share/icons/hicolor/%1x%1/mimetypes/application-x-tervolo-kyv.png").arg(side))));
    }
}

// The installed program made the default for pictures and back, as the
// desktop's own tool answers in a private XDG environment.
TEST_F(SlowInstall, TheDesktopAgreesWhileThePicturesAreOurs)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    // Only the installed share folder is searched, so xdg-mime reads this install's entry and MIME
    // package; the variable stays set for the rest of the process.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(at(QStringLiteral("share"))));
    const auto query = [&](const char *type) {
        return run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)});
    };
    test::ScriptedPrompts prompts;
    SystemProgramRunner runner;
    DesktopAssociationMirror mirror(runner);
    FileAssociations associations(program());
    // Nine rows, all unticked at first; rows 0, 2 and 7 are ticked, and the queries below expect
    // JPEG, BMP and the container type to follow from them.
    QList<AssociationRowState> rows(9);
    for (const int row : {0, 2, 7})
        rows[row].ticked = true;

    // The commit must report 9 for the nine rows, with the mirror passing the choice on to the
    // desktop.
    ASSERT_EQ(commitAssociations(associations, rows, &mirror), 9);
    EXPECT_EQ(query("image/jpeg"), QStringLiteral("tervolo.desktop"));
    EXPECT_EQ(query("image/bmp"), QStringLiteral("tervolo.desktop"));
    EXPECT_EQ(query("application/x-tervolo-kyv"), QStringLiteral("tervolo.desktop"));

    for (AssociationRowState &row : rows)
        row.ticked = false;
    ASSERT_EQ(commitAssociations(associations, rows, &mirror), 9);
    // After unticking, the default need only be something other than tervolo.desktop; whatever the
    // desktop's tool picks instead is accepted.
    EXPECT_NE(query("image/jpeg"), QStringLiteral("tervolo.desktop"));
    EXPECT_NE(query("image/bmp"), QStringLiteral("tervolo.desktop"));
}

} // namespace
} // namespace tervolo
