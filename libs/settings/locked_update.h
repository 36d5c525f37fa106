#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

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
inline constexpr qint64 MaxSettingsFileSize = 64 * 1024 * 1024;

FileContent readWholeFile(const QString &path);

// What an update makes of the file it has just read.
struct FileChange {
    bool write = false;    // false leaves the file as it is
    QByteArray content;    // the whole new file
    bool keepAside = false; // first renames the current file to "<name>.corrupt"
};

enum class UpdateStatus { Done, LockFailed, ReadFailed, KeepAsideFailed, WriteFailed };

// A read-modify-write that no other process of the program can interleave
// with: under a lock file beside the target ("<name>.lock") the file is read
// again, `change` computes the new content from what is on disk now, and that
// is written whole and atomically. An existing file that cannot be read is
// never replaced. New files get newFilePermissions.
UpdateStatus updateFileLocked(const QString &path,
                              const std::function<FileChange(const FileContent &)> &change,
                              QFileDevice::Permissions newFilePermissions =
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Renames a file to the first free name of "<name>.corrupt", "<name>.corrupt.1", ...
// so that an earlier kept copy is never replaced. Returns the new name, or ""
// when the rename failed.
QString keepFileAside(const QString &path);

} // namespace tervolo
