#include "filetools/compressed_copy.h"
#include "filetools/file_copy.h"
#include "libs/settings/folders.h"
#include "libs/settings/locked_update.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"

#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

namespace tervolo {
namespace {

constexpr int WaitMs = 60000;

// A pid that no process can have: the kernel hands out only smaller ones.
QString pidOfNoProcess()
{
    QFile limit(QStringLiteral("/proc/sys/kernel/pid_max"));
    return limit.open(QIODevice::ReadOnly) ? QString::fromLatin1(limit.readAll().trimmed()) : QStringLiteral("4194304");
}

// A private folder as a compressed copy leaves it: its copy and its lock file.
void makeCompressFolder(const QString &path)
{
    test::writeFile(path + QStringLiteral("/beach.jpg"), "a private copy");
    test::writeFile(path + QStringLiteral("/.owner"), {});
}

// Only the folders that no running process owns go: not one of a live
// process (this one, or another's), not one whose lock is held (its owner
// lives in another pid namespace), and nothing that this program does not
// make under that name, nor what a link there points at.
TEST(AbandonedCompressFolders, OnlyThoseThatNoRunningProcessOwnsAreRemoved)
{
    const QString work = windowsFolder();
    const QString dead = pidOfNoProcess();
    const QString own = QString::number(::getpid());
    QTemporaryDir outside;
    test::writeFile(outside.filePath(QStringLiteral("kept.jpg")), "outside");

    const QString abandoned = QStringLiteral("compress-") + dead + QStringLiteral("-AbC123");
    const QString lockedElsewhere = QStringLiteral("compress-") + dead + QStringLiteral("-XyZ789");
    const QStringList kept{
        lockedElsewhere,
        QStringLiteral("compress-1-AbC123"),                           // a live process of another user
        QStringLiteral("compress-") + own + QStringLiteral("-AbC123"), // this very process
        QStringLiteral("compress-AbC123"),                             // no owner in its name
        QStringLiteral("compress-") + dead + QStringLiteral("-AbC123x"),
        QStringLiteral("compress-") + dead + QStringLiteral("-Fi1e00"), // a file, not a folder
        QStringLiteral("compress-") + dead + QStringLiteral("-L1nk00"), // a link to a folder
        QStringLiteral("wallpaper.bmp"),
    };
    for (const QString &name : {abandoned, lockedElsewhere, kept[1], kept[2], kept[3], kept[4]})
        makeCompressFolder(work + QLatin1Char('/') + name);
    test::writeFile(work + QLatin1Char('/') + kept[5], "a file");
    ASSERT_TRUE(QFile::link(outside.path(), work + QLatin1Char('/') + kept[6]));
    test::writeFile(work + QLatin1Char('/') + kept[7], "BM");
    const FileLock held = FileLock::take(work + QLatin1Char('/') + lockedElsewhere + QStringLiteral("/.owner"), 0);
    ASSERT_TRUE(held.held());

    EXPECT_EQ(removeAbandonedCompressFolders(work), 1);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(test::entriesOf(work), expected);
    EXPECT_EQ(test::entriesOf(work + QLatin1Char('/') + lockedElsewhere),
              (QStringList{QStringLiteral(".owner"), QStringLiteral("beach.jpg")}));
    EXPECT_EQ(test::entriesOf(outside.path()), QStringList{QStringLiteral("kept.jpg")});
}

// A compressed copy whose program is killed leaves its private folder (the
// whole picture, 160 MB for a large one) with nobody to remove it; the next
// start finds it abandoned and removes it.
TEST(AbandonedCompressFolders, AKilledCompressedCopyLeavesAFolderThatIsRemovedAfterwards)
{
    QTemporaryDir work;
    QTemporaryDir tools;
    const QString compressor = tools.filePath(QStringLiteral("compress"));
    const QString started = compressor + QStringLiteral(".pid"); // where the child waits for it
    test::writeFile(compressor, "#!/bin/sh\necho $$ > '" + QFile::encodeName(started) + "'\nexec sleep 600\n");
    QFile::setPermissions(compressor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString picture = tools.filePath(QStringLiteral("beach.jpg"));
    test::writeFile(picture, QByteArray(100000, 'p'));

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TERVOLO_KILLED_COMPRESS"), work.path());
    environment.insert(QStringLiteral("TERVOLO_KILLED_COMPRESS_PROGRAM"), compressor);
    environment.insert(QStringLiteral("TERVOLO_KILLED_COMPRESS_PICTURE"), picture);
    const std::unique_ptr<QProcess> child =
        test::startChild(QStringLiteral("AbandonedCompressFoldersChild.CompressesUntilKilled"), environment);
    ASSERT_TRUE(test::waitUntilReady(*child));
    const qint64 owner = child->processId();
    child->kill();
    child->waitForFinished();
    const pid_t compressorPid = pid_t(test::readFile(started).trimmed().toInt());
    if (compressorPid > 0)
        ::kill(compressorPid, SIGKILL);

    const QStringList left = test::entriesOf(work.path());
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith(QStringLiteral("compress-") + QString::number(owner) + QLatin1Char('-')))
        << left.first().toStdString();
    EXPECT_EQ(removeAbandonedCompressFolders(work.path()), 1);
    EXPECT_EQ(test::entriesOf(work.path()), QStringList());
}

TEST(AbandonedCompressFoldersChild, CompressesUntilKilled)
{
    const QString work = qEnvironmentVariable("TERVOLO_KILLED_COMPRESS");
    if (work.isEmpty())
        GTEST_SKIP() << "runs as the child of AKilledCompressedCopyLeavesAFolderThatIsRemovedAfterwards";
    CompressedCopy copy;
    copy.start(qEnvironmentVariable("TERVOLO_KILLED_COMPRESS_PICTURE"),
               qEnvironmentVariable("TERVOLO_KILLED_COMPRESS_PROGRAM"), work);
    ASSERT_TRUE(copy.running()) << copy.failure().toStdString();
    // The private copy is whole once the program has started on it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(qEnvironmentVariable("TERVOLO_KILLED_COMPRESS_PROGRAM") + QStringLiteral(".pid"));
        },
        WaitMs));
    test::reportReadyAndWaitForGo();
    std::_Exit(3); // the parent kills before
}

// The first start after a killed compressed copy removes its folder once the
// main window's first frame is on the screen, not before it.
class AbandonedCompressFoldersAtStart : public test::ProgramFixture {};

TEST_F(AbandonedCompressFoldersAtStart, GoAfterTheFirstFrame)
{
    const QString abandoned =
        windowsFolder() + QStringLiteral("/compress-") + pidOfNoProcess() + QStringLiteral("-AbC123");
    makeCompressFolder(abandoned);
    Form1 &form = startMainWindow();
    std::optional<bool> thereAtTheFirstFrame;
    QObject::connect(&form.surface(), &DrawingSurface::painted, &form, [&] {
        if (!thereAtTheFirstFrame)
            thereAtTheFirstFrame = QFileInfo::exists(abandoned);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(abandoned); }, WaitMs));
    ASSERT_TRUE(thereAtTheFirstFrame.has_value());
    EXPECT_TRUE(*thereAtTheFirstFrame);
}

// Every new step of a copy that fails is reported by its cause beside the
// user's two files, never the temporary one; the target stays as it was,
// unless the folder's sync failed after the rename.
TEST(CopyAsking, AFailedStepIsReportedByItsCauseBesideTheUsersFiles)
{
    struct Case {
        const char *what;
        WriteStep step;
        int errnoValue;
        const char *cause;
        QByteArray after;
    };
    const Case cases[] = {
        {"the kernel's copy on a full disk", WriteStep::KernelCopy, ENOSPC, "Disk full", "old"},
        {"no room for the temporary name", WriteStep::Link, ENOSPC, "Disk full", "old"},
        {"the folder not synced", WriteStep::FolderSync, EIO, "Device I/O error", "new"},
    };
    QTemporaryDir from;
    QTemporaryDir to;
    const QString source = from.filePath(QStringLiteral("beach.jpg"));
    const QString target = to.filePath(QStringLiteral("holiday.jpg"));
    test::writeFile(source, "new");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(target, "old");
        test::ScriptedPrompts prompts;
        prompts.expectMessage(target + QStringLiteral(" already exists. Do you want to overwrite it?"),
                              vbYesNo | vbQuestion, QStringLiteral("Confirm File Replace"), vbYes);
        prompts.expectMessage(QStringLiteral("Can not copy ") + source + QStringLiteral(" to ") + target
                                  + QStringLiteral(". ") + QLatin1String(c.cause),
                              vbCritical, applicationTitle());
        const InjectedWriteFault fault(c.step, c.errnoValue);
        EXPECT_EQ(copyFileAsking(source, target), CopyOutcome::Failed);
        EXPECT_EQ(test::readFile(target), c.after);
        EXPECT_EQ(test::entriesOf(to.path()), QStringList{QStringLiteral("holiday.jpg")});
    }
}

} // namespace
} // namespace tervolo
