/*
 * Builds a miniature sysfs tree in a temporary folder and checks how SystemDrives decides whether
 * a device is removable. A device name is looked up through its link in class/block, which leads
 * to its device folder. A partition takes its answer from the disk folder that contains it, and a
 * mapped volume takes its answer from the devices listed under its slaves folder. The second test
 * passes mounts in scrambled order and checks the sorted volume list and the first removable mount
 * point.
 */
#include "platform/shell/removable_drives.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// A small sysfs as the kernel lays it out: devices under devices/, the
// names in class/block as links to them, partitions inside their disk.
class FixtureSysfs {
public:
    // sdb and sr0 have their removable flag set to 1. sda, mmcblk0 and both dm volumes have it set
    // to 0, so any removable answer for a dm volume must come from its slave.
    FixtureSysfs()
    {
        disk(QStringLiteral("pci/ata1/block/sda"), "0", {QStringLiteral("sda1"), QStringLiteral("sda2")});
        disk(QStringLiteral("pci/usb1/block/sdb"), "1", {QStringLiteral("sdb1"), QStringLiteral("sdb2")});
        disk(QStringLiteral("pci/ata2/block/sr0"), "1", {});
        disk(QStringLiteral("pci/mmc/block/mmcblk0"), "0", {QStringLiteral("mmcblk0p1")});
        // An encrypted volume on the stick's second partition, and one on the fixed disk.
        disk(QStringLiteral("virtual/block/dm-0"), "0", {});
        // dm-0's only slave is the removable stick's partition sdb2, so dm-0 must count as
        // removable even though its own flag is 0. dm-1 rests on sda2 and stays fixed.
        slave(QStringLiteral("virtual/block/dm-0"), QStringLiteral("pci/usb1/block/sdb/sdb2"));
        disk(QStringLiteral("virtual/block/dm-1"), "0", {});
        slave(QStringLiteral("virtual/block/dm-1"), QStringLiteral("pci/ata1/block/sda/sda2"));
    }
    QString root() const { return m_dir.path(); }

private:
    // Writes the removable flag with a trailing newline, as the kernel does, and links the disk
    // into class/block. Each partition becomes a subfolder of its disk, holding a partition file
    // and its own link.
    void disk(const QString &path, const QByteArray &removable, const QStringList &partitions)
    {
        const QString folder = root() + QStringLiteral("/devices/") + path;
        test::writeFile(folder + QStringLiteral("/removable"), removable + "\n");
        link(folder);
        for (const QString &partition : partitions) {
            test::writeFile(folder + QLatin1Char('/') + partition + QStringLiteral("/partition"), "1\n");
            link(folder + QLatin1Char('/') + partition);
        }
    }
    // Creates class/block/<name> as a link to the device folder. The link target is an absolute
    // path inside the temporary tree.
    void link(const QString &device)
    {
        QDir().mkpath(root() + QStringLiteral("/class/block"));
        QFile::link(device, root() + QStringLiteral("/class/block/") + QFileInfo(device).fileName());
    }
    // Links the device's folder into the holder's slaves folder under the device's own name.
    void slave(const QString &holder, const QString &device)
    {
        const QString slaves = root() + QStringLiteral("/devices/") + holder + QStringLiteral("/slaves");
        QDir().mkpath(slaves);
        QFile::link(root() + QStringLiteral("/devices/") + device,
                    slaves + QLatin1Char('/') + QFileInfo(device).fileName());
    }

    // The temporary folder, and the whole tree inside it, is deleted when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

TEST(RemovableDrives, DevicesFollowPartitionsAndMappingsToTheirDisk)
{
    const FixtureSysfs sysfs;
    // The mount list is empty because only the device lookup is tested here.
    const SystemDrives drives(sysfs.root(), [] { return QList<Volume>{}; });
    // "/dev/nosuchdisk" has no class/block entry. Sources that are not under /dev, such as tmpfs,
    // a network export or an empty string, are never removable.
    const QList<std::pair<const char *, bool>> cases{
        {"/dev/sdb", true},   {"/dev/sdb1", true},       {"/dev/sr0", true},
        {"/dev/dm-0", true},  {"/dev/sda", false},       {"/dev/sda1", false},
        {"/dev/dm-1", false}, {"/dev/mmcblk0p1", false}, {"/dev/nosuchdisk", false}, // not in class/block
        {"tmpfs", false},     {"server:/export", false}, {"", false},
    };
    for (const auto &[device, removable] : cases)
        EXPECT_EQ(drives.isRemovableDevice(QString::fromUtf8(device)), removable) << device;
}

TEST(RemovableDrives, FirstRemovableIsTheFirstMountPointInPathOrder)
{
    const FixtureSysfs sysfs;
    // The mounts are given out of path order on purpose.
    const auto mounts = [] {
        return QList<Volume>{
            {QStringLiteral("/media/u/STICK-B"), QStringLiteral("/dev/sdb1"), {}, false},
            {QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false},
            {QStringLiteral("/media/u/STICK"), QStringLiteral("/dev/dm-0"), {}, false},
            {QStringLiteral("/media/u/STICK/inner"), QStringLiteral("/dev/sr0"), {}, false},
            {QStringLiteral("/run/user/1000"), QStringLiteral("tmpfs"), {}, false},
        };
    };
    const SystemDrives drives(sysfs.root(), mounts);
    const QList<Volume> volumes = drives.volumes();
    QStringList order;
    for (const Volume &v : volumes)
        order.append(v.rootPath + (v.removable ? QStringLiteral(" r") : QString()));
    // The order compares paths part by part. "/media/u/STICK/inner" sorts before
    // "/media/u/STICK-B" even though '-' comes before '/' in a plain string comparison.
    // Removability comes from each mount's device: dm-0 through its slave, sr0 and sdb1 directly.
    EXPECT_EQ(order,
              QStringList({"/", "/media/u/STICK r", "/media/u/STICK/inner r", "/media/u/STICK-B r", "/run/user/1000"}));
    // The first removable mount in path order is /media/u/STICK, which is on dm-0.
    EXPECT_EQ(firstRemovableDrive(volumes), QStringLiteral("/media/u/STICK"));

    const SystemDrives fixedOnly(sysfs.root(), [] {
        return QList<Volume>{{QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false}};
    });
    // With no removable mount, the result is an empty string.
    EXPECT_EQ(firstRemovableDrive(fixedOnly.volumes()), QString());
}

} // namespace
} // namespace tervolo
