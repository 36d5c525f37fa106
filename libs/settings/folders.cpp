/*
 * Finds the program's folders under the XDG base directories, reading the environment afresh on
 * each call, and creates them private to the user. makePrivateFolder builds any missing folders
 * with mode 0700. It then tightens the final folder if it already existed open to others.
 */
#include "libs/settings/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

QString xdgFolder(const char *variable, const QString &fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // An unset, empty or relative variable falls back under home, so XDG_CONFIG_HOME="cfg" gives
    // ~/.config.
    return QDir::cleanPath(homeFolder() + QLatin1Char('/') + fallbackUnderHome);
}

bool makeFolderPath(const QString &path)
{
    // Recurses upward until a folder exists or the root is reached, where a path is its own
    // parent.
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeFolderPath(parent))
        return false;
    if (!QDir().mkdir(path))
        return QFileInfo(path).isDir();
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder made by an earlier version, or by hand, may be open to others. Only
// a folder of our own is tightened, and never the target of a link, which may
// well be shared.
void tighten(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) != 0)
        ::chmod(name.constData(), st.st_mode & 0700);
}

} // namespace

QString dataHome() { return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString configHome() { return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

bool makePrivateFolder(const QString &path)
{
    if (!makeFolderPath(path))
        return false;
    tighten(path);
    return true;
}

QString windowsFolder()
{
    QString folder = dataHome() + QStringLiteral("/tervolo");
    // A failure to create the folder is ignored here; the path is returned anyway.
    makePrivateFolder(folder);
    return folder;
}

QString configFolder()
{
    QString folder = configHome() + QStringLiteral("/tervolo");
    makePrivateFolder(folder);
    return folder;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the folder of the running executable is read through
    // /proc/self/exe.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace tervolo
