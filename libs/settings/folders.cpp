#include "libs/settings/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return QDir::cleanPath(homeFolder() + QLatin1Char('/') + fallbackUnderHome);
}

} // namespace

QString dataHome() { return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString configHome() { return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makePrivateFolder(parent))
        return false;
    if (!QDir().mkdir(path))
        return QFileInfo(path).isDir();
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString windowsFolder()
{
    const QString folder = dataHome() + QStringLiteral("/tervolo");
    makePrivateFolder(folder);
    return folder;
}

QString configFolder()
{
    const QString folder = configHome() + QStringLiteral("/tervolo");
    makePrivateFolder(folder);
    return folder;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace tervolo
