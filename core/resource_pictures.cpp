#include "core/resource_pictures.h"

#include <QDir>

namespace tervolo {
namespace {

// The first picture in a resource folder whose name starts with the number.
QString numberedPicture(const QString &folder, int number)
{
    const QString prefix = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    const QStringList names = QDir(folder).entryList({prefix + QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + QLatin1Char('/') + names.first();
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

QPixmap documentIcon(int index, int side)
{
    const QString path = numberedPicture(QStringLiteral(":/artwork/documents/%1").arg(side > 16 ? 32 : 16), index);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QCursor customPointer(int image)
{
    // The open hand holds in its middle; the pointing hand at its fingertip.
    const bool drag = image == 24;
    const QPixmap picture(drag ? QStringLiteral(":/artwork/pointer-drag.png")
                               : QStringLiteral(":/artwork/pointer-list.png"));
    if (picture.isNull())
        return QCursor(drag ? Qt::SizeAllCursor : Qt::PointingHandCursor);
    return drag ? QCursor(picture, 16, 16) : QCursor(picture, 11, 1);
}

QIcon newFolderIcon()
{
    QIcon icon(QStringLiteral(":/artwork/dialogs/new-folder.png"));
    icon.addFile(QStringLiteral(":/artwork/dialogs/32/new-folder.png"));
    return icon;
}

} // namespace tervolo
