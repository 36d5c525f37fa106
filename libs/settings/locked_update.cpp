/*
 * Serialises read-modify-write of settings files across threads and processes with flock on a
 * "<name>.lock" file beside each one. FileLock owns one locked descriptor. updateFileLocked takes
 * such a lock, rereads the file, lets the caller compute the new bytes and writes them through
 * writeFileAtomically. The thread-local batchLocks map is shared with LockBatch: while a batch
 * lives, updates and leftover cleanup on that thread reuse its locks rather than taking their own.
 */
#include "libs/settings/locked_update.h"

#include "libs/settings/safe_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// Ten seconds for updates and batches; leftover cleanup uses 0 instead.
constexpr qint64 LockTimeoutMs = 10000;

// The lock files held by the batches of this thread; false for one that a
// batch could not take.
thread_local std::map<QString, bool> batchLocks;

// Raised once per sleep, so a take that retries three times adds three.
thread_local qint64 lockWaits = 0;

QString lockPathOf(const QString &path) { return path + QStringLiteral(".lock"); }

int openLockFile(const QString &lockPath)
{
    // O_NOFOLLOW refuses a link at the lock path, and anything but a regular file is rejected. A
    // result of -1 becomes a FileLock that is not held.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // Lock files of older versions were readable by everyone.
    if ((st.st_mode & 07777) != 0600 && st.st_uid == ::geteuid())
        ::fchmod(fd, 0600);
    return fd;
}

bool isTemporaryName(QStringView suffix)
{
    // "Ab12Cd" qualifies; "ab-123" and names with non-ASCII letters do not.
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
               return c.unicode() < 0x80 && c.isLetterOrNumber();
           });
}

bool isLeftoverName(const QString &name, const QString &entry)
{
    if (entry == name + QStringLiteral(".lock.rmlock"))
        return true;
    // For "win.ini", "win.ini.Ab12Cd" matches, while "win.ini.lock" and "win.ini.corrupt" have the
    // wrong length.
    return entry.size() == name.size() + 7 && entry.startsWith(name + QLatin1Char('.'))
        && isTemporaryName(QStringView(entry).last(6));
}

bool isOwnRegularFile(const QString &path)
{
    struct stat st {};
    // Uses lstat, so a link or another user's file is never counted for removal.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

QStringList leftoversOf(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.dir();
    QStringList found;
    // Hidden is needed so that entries whose names start with a dot are listed too.
    const QStringList entries = folder.entryList({target.fileName() + QStringLiteral(".*")},
                                                 QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &entry : entries) {
        if (isLeftoverName(target.fileName(), entry) && isOwnRegularFile(folder.filePath(entry)))
            found.append(folder.filePath(entry));
    }
    return found;
}

} // namespace

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    // The old descriptor moves into other and is closed, releasing its lock, when other is
    // destroyed.
    std::swap(m_fd, other.m_fd);
    return *this;
}

// Short polls rather than a blocking flock: the wait stays bounded, and two
// busy processes hand the lock over quickly.
FileLock FileLock::take(const QString &lockPath, qint64 timeoutMs)
{
    FileLock lock(openLockFile(lockPath));
    // A lock file that cannot be opened fails at once, without waiting.
    if (!lock.held())
        return lock;
    QElapsedTimer timer;
    timer.start();
    auto pause = std::chrono::milliseconds(1);
    while (::flock(lock.m_fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal interrupting flock just retries; the timer keeps running.
        if (errno == EINTR)
            continue;
        // With timeoutMs 0, the first refusal already ends the wait. The empty lock returned means
        // failure, and the local one closes its descriptor on the way out.
        if (errno != EWOULDBLOCK || timer.elapsed() >= timeoutMs)
            return {};
        ++lockWaits;
        std::this_thread::sleep_for(pause);
        // The pause doubles from 1 ms through 2, 4 and 8 ms, then stays at 16 ms per retry.
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
    return lock;
}

qint64 FileLock::waitsOnThisThread() { return lockWaits; }

LockBatch::LockBatch(QStringList paths)
{
    // Sorting fixes the order in which locks are taken, so two batches never wait for each other.
    paths.sort();
    paths.removeDuplicates();
    for (const QString &path : std::as_const(paths)) {
        const QString lockPath = lockPathOf(path);
        // A lock already listed belongs to an enclosing batch on this thread, which keeps it.
        if (batchLocks.count(lockPath))
            continue;
        FileLock lock = FileLock::take(lockPath, LockTimeoutMs);
        // Recorded even when the take failed, so updates inside the batch fail at once instead of
        // waiting again.
        batchLocks[lockPath] = lock.held();
        m_locks.emplace_back(lockPath, std::move(lock));
    }
}

LockBatch::~LockBatch()
{
    // Only this batch's entries are forgotten here; the locks themselves are released afterwards,
    // when m_locks is destroyed.
    for (const auto &[lockPath, lock] : m_locks)
        batchLocks.erase(lockPath);
}

FileContent readWholeFile(const QString &path)
{
    FileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that does not exist reads as readable and empty, so an update can create it. One
        // that exists but will not open is unreadable.
        content.exists = QFileInfo::exists(path);
        content.readable = !content.exists;
        return content;
    }
    content.exists = true;
    if (file.size() > MaxSettingsFileSize) {
        content.readable = false;
        return content;
    }
    content.bytes = file.readAll();
    content.readable = file.error() == QFileDevice::NoError;
    return content;
}

QString keepFileAside(const QString &path)
{
    QString target = path + QStringLiteral(".corrupt");
    // isSymLink catches a dangling link, for which exists() reports false. Example: with
    // ".corrupt" and ".corrupt.1" taken, the file goes to ".corrupt.2". After 1000 tries it gives
    // up.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        if (n > 1000)
            return {};
        target = path + QStringLiteral(".corrupt.") + QString::number(n);
    }
    return QFile::rename(path, target) ? target : QString();
}

UpdateStatus updateFileLocked(const QString &path, const std::function<FileChange(const FileContent &)> &change,
                              QFileDevice::Permissions newFilePermissions)
{
    // A lock is held by one open file description, so each update that is
    // not part of a batch opens its own and the threads of this process
    // exclude each other as two processes do.
    const QString lockPath = lockPathOf(path);
    FileLock ownLock;
    if (const auto held = batchLocks.find(lockPath); held != batchLocks.end()) {
        // The batch could not take this lock, so the update fails at once without another wait.
        if (!held->second)
            return UpdateStatus::LockFailed;
    } else {
        ownLock = FileLock::take(lockPath, LockTimeoutMs);
        if (!ownLock.held())
            return UpdateStatus::LockFailed;
    }
    const FileContent current = readWholeFile(path);
    // An existing file that cannot be read is left alone, never overwritten.
    if (!current.readable)
        return UpdateStatus::ReadFailed;
    const FileChange result = change(current);
    // Nothing to write counts as Done; ownLock is released on every return.
    if (!result.write)
        return UpdateStatus::Done;
    // A file is set aside only if it is there.
    if (result.keepAside && current.exists) {
        const QString kept = keepFileAside(path);
        if (kept.isEmpty())
            return UpdateStatus::KeepAsideFailed;
        qWarning("%s was damaged; it is kept as %s and written anew.", qPrintable(path), qPrintable(kept));
    }
    return writeFileAtomically(path, result.content, newFilePermissions).ok ? UpdateStatus::Done
                                                                            : UpdateStatus::WriteFailed;
}

void removeLeftoversOf(const QString &path)
{
    // A first listing without the lock avoids touching the lock file when nothing is left over.
    if (leftoversOf(path).isEmpty())
        return;
    const QString lockPath = lockPathOf(path);
    FileLock ownLock;
    if (!batchLocks.count(lockPath)) {
        // With timeout 0, cleanup gives up at once if another holder has the lock.
        ownLock = FileLock::take(lockPath, 0);
        if (!ownLock.held())
            return;
    }
    // Listed again under the lock: a write that ended meanwhile took its file along.
    for (const QString &leftover : leftoversOf(path))
        QFile::remove(leftover);
}

} // namespace tervolo
