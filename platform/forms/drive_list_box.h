#pragma once

#include "platform/shell/removable_drives.h"

#include <QComboBox>
#include <QList>

namespace tervolo {

// The forms runtime's drive list box: one entry per mounted volume. Its
// Drive is the mount point of the chosen volume; choosing another one raises
// Change, as the user's choice did.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    // The volumes to offer, in the order given; the choice moves to the
    // volume that holds the previous Drive.
    void setVolumes(const QList<Volume> &volumes);
    const QList<Volume> &volumes() const { return m_volumes; }

    // The chosen volume's mount point, "" when there is none.
    QString Drive() const;
    // Chooses the volume that holds the path: the deepest mount point above
    // it. Raises no Change, as the windows set it back after a failure.
    void setDrive(const QString &path);

    // The mount point of the volume that holds a path (which need not exist).
    static QString driveOf(const QString &path);
    // The folder a drive stands for when a folder list is sent to it: the
    // working folder when it lies on that drive, else the drive's root.
    static QString currentFolderOf(const QString &drive);

Q_SIGNALS:
    void Change();

private:
    QList<Volume> m_volumes;
};

// The index of the volume whose mount point is the deepest one holding the
// path; -1 when none holds it.
int volumeHolding(const QList<Volume> &volumes, const QString &path);

} // namespace tervolo
