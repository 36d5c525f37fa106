#pragma once

#include <QComboBox>
#include <QStringList>

namespace tervolo {

// The forms runtime's drive list box: the mounted volumes, each shown by its
// root folder and name. Drive is the root of the selected volume.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    QString Drive() const;
    // Selects the volume that holds the path (which need not exist).
    void setDrive(const QString &path);

    // The root folder of the volume that holds a path.
    static QString driveOf(const QString &path);
    // The folder a drive stands for when a folder list is sent to it: the
    // working folder when it lies on that drive, else the drive's root.
    static QString currentFolderOf(const QString &drive);

Q_SIGNALS:
    // The user chose another drive.
    void Change();

private:
    void readVolumes();
    int indexOfRoot(const QString &root);
};

} // namespace tervolo
