#pragma once

#include "platform/shell/removable_drives.h"

#include <QComboBox>
#include <QList>

class QFontMetrics;

namespace tervolo {

// What the closed drive box shows of its entry in the field beside its
// arrow, `room` pixels wide: the entry whole behind its icon where both fit,
// without the icon where only the text does, else the text's end behind an
// ellipsis (a mount point is told apart by its last folders).
struct DriveBoxFace {
    bool icon = true;
    QString text;
};
DriveBoxFace driveBoxFace(const QString &entry, const QFontMetrics &metrics, int room, int iconRoom);

// The forms runtime's drive list box: one entry per mounted volume. Its
// Drive is the mount point of the chosen volume; choosing another one raises
// Change, as the user's choice did. A box too narrow for its entry shows
// what driveBoxFace leaves, with the whole entry as its tooltip; the list
// that drops down is as wide as its longest entry.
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

    // What the closed box shows now.
    DriveBoxFace face() const;

Q_SIGNALS:
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    QList<Volume> m_volumes;
};

// The index of the volume whose mount point is the deepest one holding the
// path; -1 when none holds it.
int volumeHolding(const QList<Volume> &volumes, const QString &path);

} // namespace tervolo
