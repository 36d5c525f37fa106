/*
 * Loads the window's icons and pointers from the :/artwork resources. Toolbar icons are found by a
 * two-digit prefix in a small folder and a 32-pixel folder. The application icon takes every PNG
 * in its folder. Pointers read their hot spots from a text file and fall back to a standard Qt
 * shape when their picture is missing.
 */
#include "viewer/resource_pictures.h"

#include <QDir>
#include <QFile>

namespace tervolo {
namespace {

// The first picture in a resource folder whose name starts with the number.
QString numberedPicture(const QString &folder, int number)
{
    // Padded to two digits, so image 7 matches names starting with 07 and ending in .png; the list
    // is sorted by name and the first match wins.
    const QString prefix = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    const QStringList names = QDir(folder).entryList({prefix + QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + QLatin1Char('/') + names.first();
}

// Hot spots are kept beside the pointers as "file x y" lines.
QPoint hotSpot(const QString &file, const QSize &size)
{
    QFile spots(QStringLiteral(":/artwork/pointers.txt"));
    if (spots.open(QIODevice::ReadOnly)) {
        while (!spots.atEnd()) {
            const QList<QByteArray> fields = spots.readLine().simplified().split(' ');
            // Matched by the end of the file name; lines with fewer than three fields are skipped,
            // and an unreadable file or no match falls through to the picture's centre.
            if (fields.size() >= 3 && file.endsWith(QString::fromLatin1(fields[0])))
                return {fields[1].toInt(), fields[2].toInt()};
        }
    }
    return {size.width() / 2, size.height() / 2};
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    const QStringList names = QDir(QStringLiteral(":/artwork/app")).entryList({QStringLiteral("*.png")});
    for (const QString &name : names)
        icon.addFile(QStringLiteral(":/artwork/app/") + name);
    return icon;
}

QIcon toolbarIcon(int image)
{
    QIcon icon;
    const QString small = numberedPicture(QStringLiteral(":/artwork/toolbar"), image);
    if (!small.isEmpty())
        icon.addFile(small);
    const QString large = numberedPicture(QStringLiteral(":/artwork/toolbar/32"), image);
    if (!large.isEmpty())
        icon.addFile(large);
    return icon;
}

QCursor customPointer(int image)
{
    // Image 24 picks the drag pointer; any other number picks the list pointer.
    const QString file = image == 24 ? QStringLiteral(":/artwork/pointer-drag.png")
                                     : QStringLiteral(":/artwork/pointer-list.png");
    const QPixmap picture(file);
    if (picture.isNull())
        return QCursor(image == 24 ? Qt::SizeAllCursor : Qt::PointingHandCursor);
    const QPoint spot = hotSpot(file, picture.size());
    return QCursor(picture, spot.x(), spot.y());
}

} // namespace tervolo
