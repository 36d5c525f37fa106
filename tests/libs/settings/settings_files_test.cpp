/*
 * Tests that the settings files are guarded by a ".lock" file beside each one. A write batch takes
 * every lock once and still lets its own registry and profile writes through. A lock held by a
 * killed process is free at once. Cleanup removes only leftovers whose lock nobody holds. Whether
 * a lock is held is probed by trying to take it with a zero wait. The killed-lock case runs its
 * holder as a child process of the same test binary, which skips that test when it is run on its
 * own.
 */
#include "libs/settings/folders.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry.h"
#include "libs/settings/registry_store.h"
#include "libs/settings/settings_files.h"

#include "support/child_process.h"
#include "support/test_environment.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tervolo {
namespace {

using test::writeFile;

// Keeps only the permission bits (07777), so a comparison with 0600 ignores the file-type bits; a
// failed stat fails the test and yields 0.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// True when the lock file beside `path` cannot be taken with a zero wait, that is, when some
// holder already has it.
bool someoneElseHolds(const QString &path) { return !FileLock::take(path + QStringLiteral(".lock"), 0).held(); }

class SettingsFiles : public testing::Test {};
class SettingsFilesChild : public SettingsFiles {};

TEST_F(SettingsFiles, ABatchHoldsEveryLockOnceAndLetsItsOwnWritesThrough)
{
    using namespace registry;
    const QStringList paths = settingsFilePaths();
    // Lock files of an older version: empty, readable by everyone.
    writeFile(paths.first() + QStringLiteral(".lock"), {});
    QFile::setPermissions(paths.first() + QStringLiteral(".lock"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        const SettingsWriteBatch batch;
        for (const QString &path : paths) {
            EXPECT_TRUE(someoneElseHolds(path)) << path.toStdString();
            // The batch leaves the older lock file owner-only (0600), although it was written
            // readable by group and others.
            EXPECT_EQ(modeOf(path + QStringLiteral(".lock")), mode_t(0600)) << path.toStdString();
        }
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\KORVIK\\Tervolo", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueEx(key, "InDir", REG_SZ, stringValue("/pictures/")), ERROR_SUCCESS);
        // This profile write must not wait on the lock that the batch in this same process already
        // holds.
        EXPECT_TRUE(profile::WriteProfileString("Tervolo", "StartupForm", " 1"));
        // Still held between the writes.
        EXPECT_TRUE(someoneElseHolds(hiveFilePath(HKEY_LOCAL_MACHINE)));
        RegCloseKey(key);
    }
    // Once the batch's scope ends, every lock is free again.
    for (const QString &path : paths)
        EXPECT_FALSE(someoneElseHolds(path)) << path.toStdString();
    // Written as " 1", the value reads back as "1".
    EXPECT_EQ(profile::GetProfileString("Tervolo", "StartupForm", "0", 16), "1");
}

// The kernel drops the lock of a process that is killed, so the next writer
// goes on at once instead of waiting for the lock file to count as stale.
TEST_F(SettingsFiles, TheLockOfAKilledProcessIsFreeAtOnce)
{
    auto child = test::startChild("SettingsFilesChild.HoldsTheLockUntilKilled");
    test::waitUntilReady(*child);
    const QString path = profile::profileFilePath();
    EXPECT_TRUE(someoneElseHolds(path));
    child->kill();
    child->waitForFinished();
    // An unchanged count of waits on this thread shows that the next write took the lock at once,
    // without waiting.
    const qint64 waits = FileLock::waitsOnThisThread();
    EXPECT_TRUE(profile::WriteProfileString("Tervolo", "StartupForm", " 1"));
    EXPECT_EQ(FileLock::waitsOnThisThread(), waits) << "a stale lock would hold it up for 10 s";
    // The lock file itself stays; only the holder's lock on it is gone.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".lock")));
}

TEST_F(SettingsFilesChild, HoldsTheLockUntilKilled)
{
    if (!test::adoptParentConfigHome())
        GTEST_SKIP() << "runs as the second process of TheLockOfAKilledProcessIsFreeAtOnce";
    const FileLock lock = FileLock::take(profile::profileFilePath() + QStringLiteral(".lock"), 0);
    ASSERT_TRUE(lock.held());
    test::reportReadyAndWaitForGo();
    // Sleeps far longer than the parent needs; the parent kills it before this ends.
    QThread::sleep(60);
}

TEST_F(SettingsFiles, LeftoversOfKilledWritersGoAndNothingElse)
{
    const QString config = configFolder() + QLatin1Char('/');
    const QString registry = config + QStringLiteral("registry/");
    struct Entry {
        QString path;
        bool leftover;
    };
    // Expected leftovers are a settings file's name plus a six-letter suffix, or its lock name
    // plus ".rmlock". A five-letter or dashed suffix, ".corrupt" copies and other base names stay.
    const Entry entries[] = {
        {registry + "HKEY_LOCAL_MACHINE.reg.aBcDeF", true},
        {registry + "HKEY_CURRENT_USER.reg.Qx7zKp", true},
        {registry + "HKEY_CLASSES_ROOT.reg.lock.rmlock", true},
        {config + "win.ini.XyZabc", true},
        {config + "win.ini.lock.rmlock", true},
        {registry + "HKEY_LOCAL_MACHINE.reg", false},
        {registry + "HKEY_LOCAL_MACHINE.reg.lock", false},
        {registry + "HKEY_LOCAL_MACHINE.reg.corrupt", false},
        {registry + "HKEY_LOCAL_MACHINE.reg.corrupt.1", false},
        {registry + "HKEY_LOCAL_MACHINE.reg.abcde", false},
        {registry + "other.reg.aBcDeF", false},
        {config + "win.ini", false},
        {config + "win.ini.ab-def", false},
        {config + "notes.txt.aBcDeF", false},
    };
    for (const Entry &entry : entries)
        writeFile(entry.path, "x");

    // A second instance in the middle of a write holds the lock: its file stays.
    {
        // While win.ini.lock is held, win.ini.XyZabc counts as a write in progress and must
        // survive cleanup.
        const FileLock writing = FileLock::take(config + "win.ini.lock", 0);
        ASSERT_TRUE(writing.held());
        removeSettingsLeftovers();
        EXPECT_TRUE(QFile::exists(config + "win.ini.XyZabc"));
    }
    // With the lock released, the same leftover now goes.
    removeSettingsLeftovers();
    for (const Entry &entry : entries)
        EXPECT_EQ(QFile::exists(entry.path), !entry.leftover) << entry.path.toStdString();
}

} // namespace
} // namespace tervolo
