#include "platform/shell/trash.h"

#include "libs/settings/folders.h"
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

// Undoes a move that landed outside every trash (a Qt 6.4 fault sends files
// into "./files" of the working folder when the data folder is missing).
void restore(const QString &pathInTrash, const QString &originalPath)
{
    QFile::rename(pathInTrash, originalPath);
    const QFileInfo moved(pathInTrash);
    QFile::remove(moved.absolutePath() + QStringLiteral("/../info/") + moved.fileName() + QStringLiteral(".trashinfo"));
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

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
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        if (::close(fd) != 0 || !written || ::rename(original.constData(), filePath.constData()) != 0) {
            const QString reason = systemReason();
            ::unlink(infoPath.constData());
            return {false, {}, reason};
        }
        return {true, fromNativeName(filePath), {}};
    }
    return {false, {}, QStringLiteral("The trash holds too many files of this name.")};
}

} // namespace

QString homeTrashFolder() { return dataHome() + QStringLiteral("/Trash"); }

TrashResult moveToTrash(const QString &path)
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
    if (!QFile::moveToTrash(original, &pathInTrash))
        return {false, {}, QStringLiteral("The file cannot be moved to the trash.")};
    if (!liesInATrash(pathInTrash, original)) {
        restore(pathInTrash, original);
        return {false, {}, QStringLiteral("The file cannot be moved to the trash.")};
    }
    return {true, pathInTrash, {}};
}

} // namespace tervolo
