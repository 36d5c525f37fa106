#include "platform/forms/drive_list_box.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>

namespace tervolo {
namespace {

bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

QString entryText(const Volume &volume)
{
    const QString last = QDir(volume.rootPath).dirName();
    if (volume.displayName.isEmpty() || volume.displayName == last || volume.displayName == volume.rootPath)
        return volume.rootPath;
    return volume.rootPath + QStringLiteral(" [") + volume.displayName + QLatin1Char(']');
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

int volumeHolding(const QList<Volume> &volumes, const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    int best = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        const QString root = QDir::cleanPath(volumes.at(i).rootPath);
        if (holds(root, clean) && (best < 0 || root.size() > QDir::cleanPath(volumes.at(best).rootPath).size()))
            best = i;
    }
    return best;
}

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT Change(); });
}

void DriveListBox::setVolumes(const QList<Volume> &volumes)
{
    const QString previous = Drive();
    const QSignalBlocker quiet(this);
    clear();
    m_volumes = volumes;
    static const QFileIconProvider icons;
    for (const Volume &volume : volumes)
        addItem(icons.icon(volume.removable ? QFileIconProvider::Drive : QFileIconProvider::Folder), entryText(volume));
    setCurrentIndex(previous.isEmpty() ? (volumes.isEmpty() ? -1 : 0) : volumeHolding(volumes, previous));
}

QString DriveListBox::Drive() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_volumes.size() ? m_volumes.at(index).rootPath : QString();
}

void DriveListBox::setDrive(const QString &path)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(volumeHolding(m_volumes, path));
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
