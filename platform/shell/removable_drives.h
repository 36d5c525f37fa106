#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tervolo {

// A mounted file system as the drive lists show it.
struct Volume {
    QString rootPath;    // where it is mounted
    QString device;      // "/dev/sdb1"; not a block device for network and memory file systems
    QString displayName; // its label, or the last part of the mount point
    bool removable = false;
};

// The mounted volumes, behind an interface that window tests replace.
class Drives {
public:
    virtual ~Drives();
    // In path order.
    virtual QList<Volume> volumes() const = 0;
};

// The mount point of the first removable volume in path order; "" when none.
QString firstRemovableDrive(const QList<Volume> &volumes);
// Orders mount points by their path's parts, so "/media/a/x" comes before "/media/a-b".
bool comesBeforeInPathOrder(const QString &a, const QString &b);

// The system's mounts; removable are those whose block device, or the disk
// a partition lies on, or the device an encrypted or mapped volume rests
// on, has "removable" = 1 under <sysfs>/class/block.
class SystemDrives : public Drives {
public:
    using MountList = std::function<QList<Volume>()>;
    explicit SystemDrives(QString sysfsRoot = QStringLiteral("/sys"), MountList mounts = mountedVolumes);
    QList<Volume> volumes() const override;
    bool isRemovableDevice(const QString &device) const;

    // QStorageInfo's mounted and ready volumes, removable not yet known.
    static QList<Volume> mountedVolumes();

private:
    bool isRemovableBlock(const QString &sysfsBlock, int depth) const;

    QString m_sysfsRoot;
    MountList m_mounts;
};

} // namespace tervolo
