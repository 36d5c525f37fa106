/*
 * Reads the XDG search paths and the desktop names from the environment at each call. It uses the
 * XDG defaults when a variable gives no usable folder.
 */
#include "platform/shell/xdg_paths.h"

#include "libs/settings/folders.h"

#include <QDir>

namespace tervolo {
namespace {

// For example, "/usr/share/:rel::/opt/share" gives /usr/share and /opt/share. When no absolute
// entry is left, the whole fallback list is returned.
QStringList searchPath(const char *variable, const QStringList &fallback)
{
    QStringList folders;
    const QStringList entries = qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        // Relative entries are invalid by the XDG rules and would make the
        // result depend on the working folder.
        if (QDir::isAbsolutePath(entry))
            folders.append(QDir::cleanPath(entry));
    }
    return folders.isEmpty() ? fallback : folders;
}

} // namespace

QStringList dataDirs()
{
    return searchPath("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList configDirs() { return searchPath("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}); }

QStringList applicationFolders()
{
    QStringList folders{dataHome() + QStringLiteral("/applications")};
    for (const QString &dir : dataDirs())
        folders.append(dir + QStringLiteral("/applications"));
    // The folder under dataHome comes first, and removeDuplicates keeps the first of equal names,
    // so the user's own folder stays first.
    folders.removeDuplicates();
    return folders;
}

QStringList currentDesktops()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace tervolo
