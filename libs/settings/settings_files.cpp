/*
 * Names the four settings files, three registry hives and the profile file, and runs the lock
 * batch and the leftover cleanup over that set.
 */
#include "libs/settings/settings_files.h"

#include "libs/settings/folders.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry_store.h"

#include <QFileInfo>

namespace tervolo {
namespace {

// A lock file needs its folder, which the first write would otherwise make.
QStringList withTheirFolders(const QStringList &paths)
{
    // This runs inside the base-class initializer, so each folder exists before LockBatch takes
    // its locks; the list comes back unchanged.
    for (const QString &path : paths)
        makePrivateFolder(QFileInfo(path).absolutePath());
    return paths;
}

} // namespace

QStringList settingsFilePaths()
{
    using namespace registry;
    return {hiveFilePath(HKEY_CLASSES_ROOT), hiveFilePath(HKEY_CURRENT_USER), hiveFilePath(HKEY_LOCAL_MACHINE),
            profile::profileFilePath()};
}

SettingsWriteBatch::SettingsWriteBatch() : LockBatch(withTheirFolders(settingsFilePaths())) {}

void removeSettingsLeftovers()
{
    for (const QString &path : settingsFilePaths())
        removeLeftoversOf(path);
}

} // namespace tervolo
