/*
 * Lists mounted volumes in path order and marks as removable those whose block device traces back,
 * through sysfs, to a disk flagged removable. The mount list and the sysfs root are supplied at
 * construction, so volumes() calls the list function, checks each device and then sorts.
 */
#include "platform/shell/removable_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tervolo {
namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 bytes, trimmed, so "1\n" compares equal to "1"; an unreadable file gives empty,
    // which reads as not removable.
    return file.read(64).trimmed();
}

} // namespace

Drives::~Drives() = default;

bool comesBeforeInPathOrder(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList right = b.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Comparing part lists rather than whole strings: "/media/a/x" gives media, a, x and
    // "/media/a-b" gives media, a-b, and "a" sorts before "a-b". Compared as plain strings, '-'
    // would sort before '/'.
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

QString firstRemovableDrive(const QList<Volume> &volumes)
{
    QString first;
    for (const Volume &volume : volumes) {
        if (volume.removable && (first.isEmpty() || comesBeforeInPathOrder(volume.rootPath, first)))
            first = volume.rootPath;
    }
    return first;
}

SystemDrives::SystemDrives(QString sysfsRoot, MountList mounts)
    : m_sysfsRoot(std::move(sysfsRoot)), m_mounts(std::move(mounts))
{
}

QList<Volume> SystemDrives::mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        if (info.isValid() && info.isReady())
            volumes.append({info.rootPath(), QString::fromLocal8Bit(info.device()), info.displayName(), false});
    }
    return volumes;
}

QList<Volume> SystemDrives::volumes() const
{
    QList<Volume> volumes = m_mounts();
    for (Volume &volume : volumes)
        volume.removable = isRemovableDevice(volume.device);
    // stable_sort keeps the mount list's own order among equal paths, such as two mounts on one
    // point.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Volume &a, const Volume &b) { return comesBeforeInPathOrder(a.rootPath, b.rootPath); });
    return volumes;
}

bool SystemDrives::isRemovableDevice(const QString &device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // /dev/disk/by-label/... and /dev/mapper/... are links to the kernel's name.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    // A device path that does not resolve is used by its own name.
    const QString name = QFileInfo(canonical.isEmpty() ? device : canonical).fileName();
    if (name.isEmpty())
        return false;
    return isRemovableBlock(m_sysfsRoot + QStringLiteral("/class/block/") + name, 0);
}

bool SystemDrives::isRemovableBlock(const QString &sysfsBlock, int depth) const
{
    QString block = QFileInfo(sysfsBlock).canonicalFilePath();
    // depth caps the descent through slaves at four levels, which ends any loop.
    if (block.isEmpty() || depth > 4)
        return false;
    // A partition carries no "removable" of its own; its disk is its folder's parent.
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        block = QFileInfo(block).absolutePath();
    if (readSmallFile(block + QStringLiteral("/removable")) == "1")
        return true;
    const QDir slaves(block + QStringLiteral("/slaves"));
    // A mapped or encrypted device lists the devices it rests on under slaves; if any one of them
    // is removable, so is this device.
    for (const QString &slave : slaves.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (isRemovableBlock(slaves.filePath(slave), depth + 1))
            return true;
    }
    return false;
}

} // namespace tervolo
