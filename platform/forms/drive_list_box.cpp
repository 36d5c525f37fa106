/*
 * Offers mounted volumes in a combo box and maps paths to the volume holding them. Paths are
 * matched against mount points by volumeHolding, which picks the deepest one. That serves both
 * setVolumes, which keeps the choice across a rebuild, and setDrive. face() measures the style's
 * edit field and asks driveBoxFace what fits. paintEvent draws that result, and updateToolTip
 * compares it with the whole entry. Rebuilds and setDrive block signals, so they call
 * updateToolTip themselves.
 */
#include "platform/forms/drive_list_box.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tervolo {
namespace {

bool holds(const QString &mountPoint, const QString &path)
{
    // "/" holds every absolute path; other mount points need an exact match or a following "/", so
    // "/mnt/a" does not hold "/mnt/ab".
    if (mountPoint == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

QString entryText(const Volume &volume)
{
    const QString last = QDir(volume.rootPath).dirName();
    // A name that adds nothing shows the root alone: "/media/usb" named "usb" gives "/media/usb",
    // named "Photos" gives "/media/usb [Photos]".
    if (volume.displayName.isEmpty() || volume.displayName == last || volume.displayName == volume.rootPath)
        return volume.rootPath;
    return volume.rootPath + QStringLiteral(" [") + volume.displayName + QLatin1Char(']');
}

// The nearest folder of the path that exists, so that a volume can be found
// also for a folder that has gone.
QString existingAncestor(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    // Climbs parent by parent; the root stops the loop even when it does not exist.
    while (!info.exists() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

// The style draws the current icon in its width and 4 pixels more, and
// keeps a pixel clear on either side of the text.
constexpr int IconSpacing = 4;
constexpr int TextMargins = 2;

} // namespace

DriveBoxFace driveBoxFace(const QString &entry, const QFontMetrics &metrics, int room, int iconRoom)
{
    const int width = metrics.horizontalAdvance(entry);
    // With room 100 and iconRoom 20: width 70 keeps the icon, 90 drops it, 120 is elided from the
    // left.
    if (width <= room - iconRoom)
        return {true, entry};
    if (width <= room)
        return {false, entry};
    return {false, metrics.elidedText(entry, Qt::ElideLeft, room)};
}

int volumeHolding(const QList<Volume> &volumes, const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    int best = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        const QString root = QDir::cleanPath(volumes.at(i).rootPath);
        // Deepest means longest cleaned root: with "/" and "/home", "/home/x" gives "/home"; on a
        // tie the earlier volume stays.
        if (holds(root, clean) && (best < 0 || root.size() > QDir::cleanPath(volumes.at(best).rootPath).size()))
            best = i;
    }
    return best;
}

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Every index change, by the user or by code, refreshes the tooltip and raises Change unless
    // signals are blocked.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        updateToolTip();
        Q_EMIT Change();
    });
}

void DriveListBox::setVolumes(const QList<Volume> &volumes)
{
    // Taken before clear() empties the list, which would make Drive() "".
    const QString previous = Drive();
    const QSignalBlocker quiet(this);
    clear();
    m_volumes = volumes;
    static const QFileIconProvider icons;
    for (const Volume &volume : volumes)
        addItem(icons.icon(volume.removable ? QFileIconProvider::Drive : QFileIconProvider::Folder), entryText(volume));
    // No previous drive picks the first volume; a previous one no volume holds leaves -1.
    setCurrentIndex(previous.isEmpty() ? (volumes.isEmpty() ? -1 : 0) : volumeHolding(volumes, previous));
    // Widens the drop-down list to its longest entry plus both frame edges.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    // The blocker silenced the lambda that would have done this.
    updateToolTip();
}

DriveBoxFace DriveListBox::face() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Icon room is only counted when the entry has an icon.
    const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + IconSpacing;
    return driveBoxFace(option.currentText, fontMetrics(), field.width() - TextMargins, iconRoom);
}

// A shortened entry is told whole when the pointer rests on the box.
void DriveListBox::updateToolTip() { setToolTip(face().text == currentText() ? QString() : currentText()); }

void DriveListBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const DriveBoxFace shown = face();
    // Drops the icon when driveBoxFace found room for the text alone.
    if (!shown.icon)
        option.currentIcon = QIcon();
    option.currentText = shown.text;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DriveListBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    // A new width can change what is elided.
    updateToolTip();
}

QString DriveListBox::Drive() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_volumes.size() ? m_volumes.at(index).rootPath : QString();
}

void DriveListBox::setDrive(const QString &path)
{
    {
        const QSignalBlocker quiet(this);
        // Braces end the blocker before updateToolTip, so the tooltip still updates while Change
        // stays silent.
        setCurrentIndex(volumeHolding(m_volumes, path));
    }
    updateToolTip();
}

QString DriveListBox::driveOf(const QString &path)
{
    const QStorageInfo volume(existingAncestor(path));
    // A path QStorageInfo cannot place falls back to the file system root.
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

QString DriveListBox::currentFolderOf(const QString &drive)
{
    const QString working = QDir::currentPath();
    return driveOf(working) == drive ? working : drive;
}

} // namespace tervolo
