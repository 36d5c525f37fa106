#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include <functional>

namespace tervolo {

// A settings file as read from disk.
struct FileContent {
    bool exists = false;
    bool readable = true; // false when it exists but could not be read whole
    QByteArray bytes;
};

// Files above this size are not settings files; they are reported unreadable
// rather than loaded into memory.
inline constexpr qint64 MaxSettingsFileSize = 64LL * 1024 * 1024;

FileContent readWholeFile(const QString &path);

// What an update makes of the file it has just read.
struct FileChange {
    bool write = false;     // false leaves the file as it is
    QByteArray content;     // the whole new file
    bool keepAside = false; // first renames the current file to "<name>.corrupt"
};

enum class UpdateStatus { Done, LockFailed, ReadFailed, KeepAsideFailed, WriteFailed };

// A read-modify-write that no other process or thread of the program can
// interleave with: under a lock on a file beside the target ("<name>.lock",
// mode 0600) the file is read again, `change` computes the new content from
// what is on disk now, and that is written whole and atomically. An existing
// file that cannot be read is never replaced. New files get
// newFilePermissions. The lock belongs to an open descriptor, so the kernel
// drops it when its holder ends, also when it is killed: a lock file left
// behind never stalls anyone.
UpdateStatus updateFileLocked(const QString &path, const std::function<FileChange(const FileContent &)> &change,
                              QFileDevice::Permissions newFilePermissions = QFileDevice::ReadOwner
                                  | QFileDevice::WriteOwner);

// Renames a file to the first free name of "<name>.corrupt", "<name>.corrupt.1", ...
// so that an earlier kept copy is never replaced. Returns the new name, or ""
// when the rename failed.
QString keepFileAside(const QString &path);

// The exclusive lock of one lock file, held while the object lives.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Creates the lock file when missing (mode 0600; an older one is
    // tightened to it) and waits up to timeoutMs for the lock.
    static FileLock take(const QString &lockPath, qint64 timeoutMs);
    bool held() const { return m_fd >= 0; }
    // How many times a take on this thread found its lock held by another
    // and waited: what a test counts to see that a lock file left behind
    // holds nobody up.
    static qint64 waitsOnThisThread();

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// Holds the locks of several files for a set of updates that belong together,
// so that they are taken once and not once per update. While it lives,
// updateFileLocked on this thread uses the locks it holds (and fails at once
// for one it could not take); other threads and processes wait for its end.
// The locks are taken in one fixed order, so two batches never wait for each
// other.
class LockBatch {
public:
    explicit LockBatch(QStringList paths);
    ~LockBatch();
    LockBatch(const LockBatch &) = delete;
    LockBatch &operator=(const LockBatch &) = delete;

private:
    // The lock files this batch took; those of an enclosing batch stay its own.
    std::vector<std::pair<QString, FileLock>> m_locks;
};

// Removes what a writer of `path` that was killed left beside it: the
// temporary file of an unfinished atomic write ("<name>." and six letters or
// digits) and the helper file of an older kind of lock ("<name>.lock.rmlock").
// Only under the file's lock, so that no write in progress loses its file;
// when another process holds the lock nothing is removed.
void removeLeftoversOf(const QString &path);

} // namespace tervolo
