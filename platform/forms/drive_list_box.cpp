#include "platform/forms/drive_list_box.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>

namespace tervolo {
namespace {

QString nameOf(const QStorageInfo &volume)
{
    const QString name = volume.displayName();
    const QString root = volume.rootPath();
    return name.isEmpty() || name == root ? root : root + QStringLiteral(" [") + name + QLatin1Char(']');
}

// The nearest folder of the path that exists, so that a volume can be found
// also for a folder that has gone.
QString existingAncestor(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    while (!info.exists() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

} // namespace

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    readVolumes();
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT Change(); });
}

void DriveListBox::readVolumes()
{
    static const QFileIconProvider icons;
    const QIcon driveIcon = icons.icon(QFileIconProvider::Drive);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Single files mounted into place (a container's /etc/hosts) are no drives.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            addItem(driveIcon, nameOf(volume), volume.rootPath());
    }
    model()->sort(0);
}

QString DriveListBox::Drive() const { return currentData().toString(); }

void DriveListBox::setDrive(const QString &path) { setCurrentIndex(indexOfRoot(driveOf(path))); }

int DriveListBox::indexOfRoot(const QString &root)
{
    const int found = findData(root);
    if (found >= 0)
        return found;
    static const QFileIconProvider icons;
    addItem(icons.icon(QFileIconProvider::Drive), root, root);
    return count() - 1;
}

QString DriveListBox::driveOf(const QString &path)
{
    const QStorageInfo volume(existingAncestor(path));
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

QString DriveListBox::currentFolderOf(const QString &drive)
{
    const QString working = QDir::currentPath();
    return driveOf(working) == drive ? working : drive;
}

} // namespace tervolo
