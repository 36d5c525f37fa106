/*
 * Tests safe file writing and the trash. writeFileAtomically, copyFileSafely and SafeFile must
 * replace a target whole or leave it alone, leave no temporary file behind, and report a cause
 * with a number and text. InjectedWriteFault makes a chosen WriteStep fail with a given errno.
 * WriteStepWatch runs code at a step, and onEveryWriteRoad repeats a body for each write road. The
 * tests also cover moveToTrash with its races and sync failures, the XDG folders and how their
 * modes are tightened, and file attributes.
 */
#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"
#include "libs/settings/text_codec.h"
#include "platform/shell/file_attributes.h"
#include "platform/shell/trash.h"

#include "support/test_environment.h"
#include "support/write_roads.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tervolo {
namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits. A failed stat
// fails the test.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// Opens the file by the raw bytes from toNativeName, so names outside UTF-8 can be created. If
// open fails, the ASSERT returns from this function at once.
void writeNative(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(toNativeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << toNativeName(path).constData();
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// QFile takes over the descriptor and closes it. A file that cannot be opened reads as empty, the
// same as an empty file.
QByteArray readNative(const QString &path)
{
    QFile file;
    const int fd = ::open(toNativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

class Files : public testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
};

TEST_F(Files, AtomicWriteReplacesWholeOrNotAtAll)
{
    const QString target = at(QStringLiteral("pic.bmp"));
    test::writeFile(target, "old content");
    // The old content is replaced whole by the new content.
    ASSERT_TRUE(writeFileAtomically(target, "new").ok);
    EXPECT_EQ(test::readFile(target), QByteArray("new"));

    // A target under a regular file cannot be written; nothing else changes.
    const WriteResult failed = writeFileAtomically(target + QStringLiteral("/inside"), "x");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(test::readFile(target), QByteArray("new"));
    // Only the target is in the folder, so the failed write left no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Each step of a write or a copy can meet a full disk or a failing device:
// the cause is told by its run-time error, and the old file stays as it
// was, with no temporary file left beside it, whether the temporary file
// had a name or not. A folder that cannot be synced after the rename is
// reported too, although the new file has taken the name by then.
TEST_F(Files, AWriteThatFailsAtAnyStepNamesTheCauseAndKeepsTheOldFile)
{
    // number and description are the expected error code and text. after is the content the old
    // file must hold afterwards.
    struct Case {
        const char *what;
        std::optional<WriteStep> step; // injected, else a target that cannot work
        int errnoValue;
        QString target;
        int number;
        const char *description;
        // Defaults to the old content. Only a failed folder sync expects the new content, because
        // the rename has already happened by then.
        const char *after = "old content";
    };
    const QString old = at(QStringLiteral("pic.bmp"));
    // Several causes share one report: ENOSPC and EDQUOT both give 61 "Disk full", and EROFS gives
    // 70 "Permission denied" like EACCES.
    const QList<Case> cases{
        {"full disk on creating", WriteStep::Create, ENOSPC, old, 61, "Disk full"},
        {"full disk on writing", WriteStep::Write, ENOSPC, old, 61, "Disk full"},
        {"quota on writing", WriteStep::Write, EDQUOT, old, 61, "Disk full"},
        {"full disk on the kernel's copy", WriteStep::KernelCopy, ENOSPC, old, 61, "Disk full"},
        {"full disk found by the sync", WriteStep::Sync, ENOSPC, old, 61, "Disk full"},
        {"broken device", WriteStep::Sync, EIO, old, 57, "Device I/O error"},
        {"no more files open", WriteStep::Create, EMFILE, old, 67, "Too many files"},
        {"medium gone", WriteStep::Create, ENOMEDIUM, old, 71, "Disk not ready"},
        {"no room for the temporary name", WriteStep::Link, ENOSPC, old, 61, "Disk full"},
        {"rename refused", WriteStep::Rename, EACCES, old, 70, "Permission denied"},
        {"folder not synced", WriteStep::FolderSync, EIO, old, 57, "Device I/O error", "new content"},
        {"read-only file system", WriteStep::Create, EROFS, old, 70, "Permission denied"},
        {"folder missing", std::nullopt, 0, at(QStringLiteral("gone/pic.bmp")), 76, "Path not found"},
        {"folder is a file", std::nullopt, 0, old + QStringLiteral("/inside"), 76, "Path not found"},
        {"name is a folder", std::nullopt, 0, dir.path(), 75, "Path/File access error"},
    };
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("new.bmp"));
    test::writeFile(source, "new content");
    // road.copy chooses copyFileSafely over writeFileAtomically, and road.named tells whether the
    // temporary file has a name. A named temporary file never takes the Link step.
    test::onEveryWriteRoad([&](const test::WriteRoad &road) {
        for (const Case &c : cases) {
            // A step that this road never takes cannot fail it.
            if ((c.step == WriteStep::KernelCopy && !road.copy) || (c.step == WriteStep::Link && road.named))
                continue;
            SCOPED_TRACE(c.what);
            test::writeFile(old, "old content");
            // Cases without a step inject nothing and rely on their target alone to fail.
            std::optional<InjectedWriteFault> fault;
            if (c.step)
                fault.emplace(*c.step, c.errnoValue);
            const WriteResult failed =
                road.copy ? copyFileSafely(source, c.target) : writeFileAtomically(c.target, "new content");
            EXPECT_FALSE(failed.ok);
            EXPECT_EQ(failed.number, c.number);
            EXPECT_EQ(failed.error, QString::fromLatin1(c.description));
            EXPECT_EQ(test::readFile(old), QByteArray(c.after));
            // Hidden entries and folders are counted too, so neither a temporary file nor a "gone"
            // folder may be left behind.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{QStringLiteral("pic.bmp")});
        }
    });
}

// A writer that fills the temporary file by its name: it takes the target's
// name only on commit, and goes when it is not committed.
TEST_F(Files, AFileFilledByAnotherWriterReplacesTheTargetOnlyWhenCommitted)
{
    const QString target = at(QStringLiteral("out.pdf"));
    test::writeFile(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    // Without commit, the old content stays and the temporary file goes when SafeFile is
    // destroyed. With commit, the new content takes the name. In both cases the mode stays 0640
    // and only "out.pdf" remains.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        {
            SafeFile file(target);
            ASSERT_TRUE(file.open().ok);
            EXPECT_EQ(QFileInfo(file.temporaryPath()).absolutePath(), dir.path()) << "beside the target";
            // Written directly by path, the way another writer would, and not through SafeFile.
            test::writeFile(file.temporaryPath(), "%PDF-1.4 whole");
            EXPECT_EQ(test::readFile(target), QByteArray("old"));
            if (commit) {
                ASSERT_TRUE(file.commit().ok);
            }
        }
        EXPECT_EQ(test::readFile(target), commit ? QByteArray("%PDF-1.4 whole") : QByteArray("old"));
        EXPECT_EQ(modeOf(target), mode_t(0640)) << "a replaced file keeps its permissions";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});
    }
}

// 251 bytes of name leave no room for a suffix: the temporary name is cut,
// between characters, so that a writer by name can still reach it.
TEST_F(Files, ANameNearTheLimitGetsATemporaryNameThatCanBeWrittenByName)
{
    // "a" plus 125 é characters, each two bytes in UTF-8: 1 + 250 = 251 bytes.
    const QString target = at(QLatin1Char('a') + QString(125, QChar(0xE9)));
    SafeFile file(target);
    ASSERT_TRUE(file.open().ok);
    // No foreign bytes means the cut fell between characters, not inside one é's two bytes.
    EXPECT_FALSE(hasForeignBytes(file.temporaryPath()));
    test::writeFile(file.temporaryPath(), "by name");
    ASSERT_TRUE(file.commit().ok);
    EXPECT_EQ(test::readFile(target), QByteArray("by name"));
}

TEST_F(Files, CopyRefusesATargetThatIsItsSource)
{
    const QString source = at(QStringLiteral("a.jpg"));
    test::writeFile(source, "picture");
    const QString sameThroughLink = at(QStringLiteral("link.jpg"));
    QFile::link(source, sameThroughLink);
    // The same file named three ways: its own path, a path with "./", and a symlink to it.
    for (const QString &target : {source, at(QStringLiteral("./a.jpg")), sameThroughLink}) {
        EXPECT_FALSE(copyFileSafely(source, target).ok) << target.toStdString();
        EXPECT_EQ(test::readFile(source), QByteArray("picture"));
    }
    ASSERT_TRUE(copyFileSafely(source, at(QStringLiteral("b.jpg"))).ok);
    EXPECT_EQ(test::readFile(at(QStringLiteral("b.jpg"))), QByteArray("picture"));
    // A missing source fails the copy.
    EXPECT_FALSE(copyFileSafely(at(QStringLiteral("missing")), at(QStringLiteral("c.jpg"))).ok);
}

TEST_F(Files, TrashMovesIntoTheUsersTrash)
{
    const QString victim = at(QStringLiteral("victim.gif"));
    test::writeFile(victim, "gif");
    const TrashResult result = moveToTrash(victim);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(victim));
    // Compared with the canonical form of the home trash folder, since that is the form
    // pathInTrash starts with.
    EXPECT_TRUE(result.pathInTrash.startsWith(QFileInfo(homeTrashFolder()).canonicalFilePath()))
        << result.pathInTrash.toStdString();
    EXPECT_EQ(test::readFile(result.pathInTrash), QByteArray("gif"));
}

TEST_F(Files, TrashWithAMissingDataFolderNeverUsesTheWorkingFolder)
{
    const QString missingData = at(QStringLiteral("no-such-data-home"));
    // XDG_DATA_HOME names a folder that does not exist, and the working folder is "work", so a
    // trash that ended up on a relative path would appear inside "work".
    qputenv("XDG_DATA_HOME", QFile::encodeName(missingData));
    const QString work = at(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(work);
    const QString victim = work + QStringLiteral("/victim.bmp");
    test::writeFile(victim, "bmp");

    const TrashResult result = moveToTrash(victim);
    // The working folder is restored before any ASSERT can return early.
    QDir::setCurrent(oldCurrent);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.pathInTrash.startsWith(missingData + QStringLiteral("/Trash/files/")));
    // "work" is empty: the victim has moved and no trash folder was made there.
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The name in the trash was free when the trash looked, but an entry of
// that name can come before the move: it is never replaced, and the file
// takes the next free name.
TEST_F(Files, TrashNeverReplacesAnEntryThatCameBeforeTheMove)
{
    const QByteArray name = "caf\xe9.gif"; // outside UTF-8: the trash's own road
    const QString victim = fromNativeName(toNativeName(dir.path()) + '/' + name);
    writeNative(victim, "gif");
    const QString files = homeTrashFolder() + QStringLiteral("/files/");
    bool planted = false;
    // At the first FolderSync only, std::exchange plants "another file" under the victim's name in
    // the trash, taking that name before the move.
    const WriteStepWatch comeBeforeTheMove([&](WriteStep step) {
        if (step == WriteStep::FolderSync && !std::exchange(planted, true))
            writeNative(fromNativeName(toNativeName(files) + name), "another file");
    });
    const TrashResult result = moveToTrash(victim);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(planted);
    // The move takes the next free name, which carries a ".2" suffix.
    EXPECT_EQ(result.pathInTrash, fromNativeName(toNativeName(files) + name + ".2"));
    EXPECT_EQ(readNative(result.pathInTrash), QByteArray("gif"));
    EXPECT_EQ(readNative(fromNativeName(toNativeName(files) + name)), QByteArray("another file"));
    const QByteArray info = toNativeName(homeTrashFolder()) + "/info/" + name;
    EXPECT_FALSE(readNative(fromNativeName(info + ".2.trashinfo")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fromNativeName(info + ".trashinfo"))) << "the info of a move not made";
}

// The trash's folders are synced after the move as a safe write's are; when
// that fails the user is told, with where the file lies when it has moved.
TEST_F(Files, TrashTellsWhenTheMoveCannotBeMadeSure)
{
    struct Case {
        const char *what;
        QByteArray name;
        bool moved; // Qt's road moves first; the trash's own syncs its info before
    };
    // The UTF-8 name goes Qt's road and is moved before the sync fails, so the error names where
    // it lies. The other name goes the trash's own road and stays in place, with no info file
    // written.
    const Case cases[] = {
        {"Qt's road", "photo.gif", true},
        {"the trash's own road", "caf\xe9.gif", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString victim = fromNativeName(toNativeName(dir.path()) + '/' + c.name);
        writeNative(victim, "gif");
        // Every FolderSync in this iteration fails with EIO.
        const InjectedWriteFault brokenDevice(WriteStep::FolderSync, EIO);
        const TrashResult result = moveToTrash(victim);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QStringLiteral("Device I/O error"))) << result.error.toStdString();
        if (c.moved) {
            EXPECT_TRUE(result.error.contains(result.pathInTrash)) << result.error.toStdString();
            EXPECT_EQ(readNative(result.pathInTrash), QByteArray("gif"));
        } else {
            EXPECT_EQ(readNative(victim), QByteArray("gif"));
            EXPECT_FALSE(
                QFileInfo::exists(fromNativeName(toNativeName(homeTrashFolder()) + "/info/" + c.name + ".trashinfo")));
        }
    }
}

// A move that lands outside every trash is undone; when a file has taken the
// name meanwhile, the newcomer stays and the user is told where the moved
// file lies.
TEST_F(Files, AMoveThatMissedTheTrashIsPutBackOrItsPlaceIsTold)
{
    for (const bool nameTakenMeanwhile : {false, true}) {
        SCOPED_TRACE(nameTakenMeanwhile ? "name taken meanwhile" : "name free");
        const QString victim = at(QStringLiteral("victim.gif"));
        test::writeFile(victim, "gif");
        const QString astray = at(QStringLiteral("files/victim.gif"));
        // Replaces the move itself: it renames the file into a "files" folder that lies outside
        // every trash, reports that as the place in the trash, and returns whether the rename
        // worked.
        const TrashResult result = moveToTrash(victim, [&](const QString &path, QString *pathInTrash) {
            QDir().mkpath(at(QStringLiteral("files")));
            const bool moved = QFile::rename(path, astray);
            if (nameTakenMeanwhile)
                test::writeFile(path, "newcomer");
            *pathInTrash = astray;
            return moved;
        });
        EXPECT_FALSE(result.ok);
        if (nameTakenMeanwhile) {
            EXPECT_TRUE(result.error.contains(astray)) << result.error.toStdString();
            EXPECT_EQ(test::readFile(victim), QByteArray("newcomer"));
            EXPECT_EQ(test::readFile(astray), QByteArray("gif"));
            QFile::remove(astray);
        } else {
            // With the name still free, the file is put back and the plain message is given.
            EXPECT_EQ(result.error, QStringLiteral("The file cannot be moved to the trash."));
            EXPECT_EQ(test::readFile(victim), QByteArray("gif"));
            EXPECT_FALSE(QFileInfo::exists(astray));
        }
    }
}

TEST_F(Files, TrashOfAMissingFileFails) { EXPECT_FALSE(moveToTrash(at(QStringLiteral("nothing-here"))).ok); }

TEST_F(Files, FoldersFollowTheXdgVariables)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(at(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(at(QStringLiteral("config"))));
    // The data and config folders are "tervolo" under XDG_DATA_HOME and XDG_CONFIG_HOME.
    EXPECT_EQ(windowsFolder(), at(QStringLiteral("data/tervolo")));
    EXPECT_EQ(configFolder(), at(QStringLiteral("config/tervolo")));
    // 0x7077 keeps Qt's owner, group and other flags and drops the user flags, so the folder must
    // be read, write and execute for its owner only.
    EXPECT_EQ(QFile::permissions(windowsFolder()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A relative value is not a valid XDG folder: the default under HOME applies.
    qputenv("XDG_DATA_HOME", "relative/data");
    // The relative value is ignored, giving HOME/.local/share.
    EXPECT_EQ(dataHome(), QDir::cleanPath(qEnvironmentVariable("HOME") + QStringLiteral("/.local/share")));
}

TEST_F(Files, PrivateFoldersAreTightenedButNotTheirParents)
{
    // 0777, 0755 and 0750 become 0700; 0500 stays 0500, because only bits are removed.
    struct Case {
        mode_t before;
        mode_t after;
    };
    // Rights are only taken away, never given.
    for (const Case c : {Case{0777, 0700}, Case{0755, 0700}, Case{0750, 0700}, Case{0700, 0700}, Case{0500, 0500}}) {
        SCOPED_TRACE(c.before);
        QTemporaryDir home;
        const QString own = home.path() + QStringLiteral("/config/tervolo");
        ASSERT_TRUE(QDir().mkpath(own));
        ::chmod(QFile::encodeName(home.path() + QStringLiteral("/config")).constData(), 0755);
        ::chmod(QFile::encodeName(own).constData(), c.before);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        // Asking for the config folder tightens its own mode but leaves its parent at 0755.
        EXPECT_EQ(configFolder(), own);
        EXPECT_EQ(modeOf(own), c.after);
        EXPECT_EQ(modeOf(home.path() + QStringLiteral("/config")), mode_t(0755));
        ::chmod(QFile::encodeName(own).constData(), 0700);
    }
}

// The read-only attribute follows the file's mode, hidden follows a leading dot, and a missing
// file has no attributes. The archive attribute is checked only where the file system supports DOS
// attributes.
TEST_F(Files, AttributesMapOntoModeAndName)
{
    const QString path = at(QStringLiteral("p.jpg"));
    test::writeFile(path, "x");
    ASSERT_TRUE(setFileAttributes(path, FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(*fileAttributes(path) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(setFileAttributes(path, FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(*fileAttributes(path) & FILE_ATTRIBUTE_READONLY);
    test::writeFile(at(QStringLiteral(".dot.jpg")), "x");
    EXPECT_TRUE(*fileAttributes(at(QStringLiteral(".dot.jpg"))) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(fileAttributes(at(QStringLiteral("missing"))).has_value());
    if (supportsDosAttributes(path)) {
        ASSERT_TRUE(setFileAttributes(path, FILE_ATTRIBUTE_ARCHIVE));
        EXPECT_TRUE(*fileAttributes(path) & FILE_ATTRIBUTE_ARCHIVE);
    }
}

} // namespace
} // namespace tervolo
