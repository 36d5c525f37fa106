#include "platform/shell/trash.h"

#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"
#include "libs/settings/text_codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

bool isInside(const QString &path, const QString &folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    return path.startsWith(canonicalFolder + QLatin1Char('/'));
}

// The folders that a freedesktop.org trash may use for a file: the home trash
// and the two per-volume forms at the top of the file's own mount.
bool liesInATrash(const QString &pathInTrash, const QString &originalPath)
{
    if (!QDir::isAbsolutePath(pathInTrash))
        return false;
    const QString where = QFileInfo(QFileInfo(pathInTrash).absolutePath()).canonicalFilePath() + QLatin1Char('/')
        + QFileInfo(pathInTrash).fileName();
    if (isInside(where, homeTrashFolder() + QStringLiteral("/files")))
        return true;
    const QString top = QStorageInfo(QFileInfo(originalPath).absolutePath()).rootPath();
    const QString uid = QString::number(::getuid());
    return isInside(where, top + QStringLiteral("/.Trash-") + uid + QStringLiteral("/files"))
        || isInside(where, top + QStringLiteral("/.Trash/") + uid + QStringLiteral("/files"));
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Syncs a file that someone else wrote, by its name.
bool syncFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return synced;
}

// The trash keeps a file's info in "info", beside its "files" folder.
QString infoFolderOf(const QString &pathInTrash)
{
    return QFileInfo(pathInTrash).absolutePath() + QStringLiteral("/../info");
}

QString infoFileOf(const QString &pathInTrash)
{
    return infoFolderOf(pathInTrash) + QLatin1Char('/') + QFileInfo(pathInTrash).fileName()
        + QStringLiteral(".trashinfo");
}

QString unsureMove(const QString &reason, const QString &pathInTrash)
{
    return QStringLiteral("The move to the trash could not be made sure on the disk (%1): the file lies in %2.")
        .arg(reason, pathInTrash);
}

// Makes the move survive a power cut: the folder the file left and the one it
// entered. Its info, and the info's folder, are the caller's to sync, before
// the move where the caller writes them. "" or why not.
QString syncMove(const QString &originalPath, const QString &pathInTrash)
{
    for (const QString &folder : {QFileInfo(originalPath).absolutePath(), QFileInfo(pathInTrash).absolutePath()}) {
        const WriteResult synced = syncFolder(folder);
        if (!synced.ok)
            return unsureMove(synced.error, pathInTrash);
    }
    return {};
}

// Undoes a move that landed outside every trash (a Qt 6.4 fault sends files
// into "./files" of the working folder when the data folder is missing).
// "" when the file is back, else why it is not.
QString restore(const QString &pathInTrash, const QString &originalPath)
{
    if (const int error = renameWithoutReplacing(pathInTrash, originalPath)) {
        errno = error;
        return QStringLiteral("The file cannot be moved to the trash, nor back from %1 where it went: %2")
            .arg(pathInTrash, systemReason());
    }
    QFile::remove(infoFileOf(pathInTrash));
    return {};
}

// Qt's trash takes names as UTF-8 and cannot reach one with other bytes:
// such a file goes into the home trash by its own bytes, in the layout of
// freedesktop.org (the info file claimed first, the original path
// percent-encoded). A file on another volume would need a copy: it stays.
TrashResult moveToHomeTrashByBytes(const QString &absolutePath, const QString &trash)
{
    const QByteArray original = toNativeName(absolutePath);
    const QByteArray folder = toNativeName(trash);
    struct stat file {};
    struct stat trashFiles {};
    if (::lstat(original.constData(), &file) != 0)
        return {false, {}, systemReason()};
    if (::stat((folder + "/files").constData(), &trashFiles) != 0)
        return {false, {}, systemReason()};
    if (file.st_dev != trashFiles.st_dev)
        return {false, {}, QStringLiteral("The file lies on another volume than the trash.")};
    const QByteArray base = original.mid(original.lastIndexOf('/') + 1);
    const QByteArray info = "[Trash Info]\nPath=" + original.toPercentEncoding("/")
        + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + "\n";
    for (int copy = 1; copy < 1000; ++copy) {
        const QByteArray name = copy == 1 ? base : base + '.' + QByteArray::number(copy);
        const QByteArray infoPath = folder + "/info/" + name + ".trashinfo";
        const QByteArray filePath = folder + "/files/" + name;
        struct stat taken {};
        if (::lstat(filePath.constData(), &taken) == 0)
            continue;
        const int fd = ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {false, {}, systemReason()};
        // The info file is on the disk before the file moves, so that no
        // power cut leaves a file in the trash that the trash cannot name.
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size() && ::fsync(fd) == 0;
        QString unsynced = written ? QString() : systemReason();
        if (::close(fd) != 0 && unsynced.isEmpty())
            unsynced = systemReason();
        if (unsynced.isEmpty())
            unsynced = syncFolder(fromNativeName(folder + "/info")).error;
        if (!unsynced.isEmpty()) {
            ::unlink(infoPath.constData());
            return {false, {}, unsynced};
        }
        // The name was free at the look above, but another entry may have
        // taken it since: that one is never replaced.
        if (const int error = renameWithoutReplacing(absolutePath, fromNativeName(filePath))) {
            ::unlink(infoPath.constData());
            if (error == EEXIST)
                continue;
            errno = error;
            return {false, {}, systemReason()};
        }
        const QString pathInTrash = fromNativeName(filePath);
        const QString unsure = syncMove(absolutePath, pathInTrash);
        return {unsure.isEmpty(), pathInTrash, unsure};
    }
    return {false, {}, QStringLiteral("The trash holds too many files of this name.")};
}

} // namespace

QString homeTrashFolder() { return dataHome() + QStringLiteral("/Trash"); }

TrashResult moveToTrash(const QString &path)
{
    return moveToTrash(path,
                       [](const QString &file, QString *pathInTrash) { return QFile::moveToTrash(file, pathInTrash); });
}

TrashResult moveToTrash(const QString &path, const TrashMover &mover)
{
    const QFileInfo info(path);
    struct stat st {};
    if (::lstat(toNativeName(info.absoluteFilePath()).constData(), &st) != 0)
        return {false, {}, QStringLiteral("The file does not exist.")};
    const QString trash = homeTrashFolder();
    if (!makePrivateFolder(trash + QStringLiteral("/files")) || !makePrivateFolder(trash + QStringLiteral("/info")))
        return {false, {}, QStringLiteral("The trash folder %1 cannot be created.").arg(trash)};
    const QString original = info.absoluteFilePath();
    if (hasForeignBytes(original))
        return moveToHomeTrashByBytes(original, trash);
    QString pathInTrash;
    if (!mover(original, &pathInTrash))
        return {false, {}, QStringLiteral("The file cannot be moved to the trash.")};
    if (!liesInATrash(pathInTrash, original)) {
        const QString stuck = restore(pathInTrash, original);
        if (!stuck.isEmpty())
            return {false, pathInTrash, stuck};
        return {false, {}, QStringLiteral("The file cannot be moved to the trash.")};
    }
    // Qt leaves its info file unsynced.
    if (!syncFile(toNativeName(infoFileOf(pathInTrash))) && errno != ENOENT)
        return {false, pathInTrash, unsureMove(systemReason(), pathInTrash)};
    const WriteResult infoSynced = syncFolder(infoFolderOf(pathInTrash));
    if (!infoSynced.ok)
        return {false, pathInTrash, unsureMove(infoSynced.error, pathInTrash)};
    const QString unsure = syncMove(original, pathInTrash);
    return {unsure.isEmpty(), pathInTrash, unsure};
}

} // namespace tervolo
