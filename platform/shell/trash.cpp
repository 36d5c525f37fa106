#include "platform/shell/trash.h"

#include "libs/settings/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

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

} // namespace

QString homeTrashFolder() { return dataHome() + QStringLiteral("/Trash"); }

TrashResult moveToTrash(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {false, {}, QStringLiteral("The file does not exist.")};
    const QString trash = homeTrashFolder();
    if (!makePrivateFolder(trash + QStringLiteral("/files")) || !makePrivateFolder(trash + QStringLiteral("/info")))
        return {false, {}, QStringLiteral("The trash folder %1 cannot be created.").arg(trash)};
    const QString original = info.absoluteFilePath();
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
