#include "core/resource_pictures.h"

#include <QDir>
#include <QHash>

namespace tervolo {
namespace {

constexpr int MaxWindowIconSide = 64;

// The first picture in a resource folder whose name starts with the number.
// The toolbar asks for its pictures one by one while the window loads: each
// folder is listed once.
QString numberedPicture(const QString &folder, int number)
{
    static QHash<QString, QStringList> listed;
    auto names = listed.constFind(folder);
    if (names == listed.cend())
        names = listed.insert(folder, QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name));
    const QString prefix = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    for (const QString &name : *names) {
        if (name.startsWith(prefix))
            return folder + QLatin1Char('/') + name;
    }
    return {};
}

} // namespace

QIcon applicationIcon()
{
    // "tervolo-48.png" is 48 pixels square. Every window hands the window
    // system its icon at each size the icon holds, which for the desktop
    // file's 128 and 256 pixels took longer than the window itself.
    QIcon icon;
    const QStringList names = QDir(QStringLiteral(":/artwork/app")).entryList({QStringLiteral("*.png")});
    for (const QString &name : names) {
        const int side = name.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        if (side > 0 && side <= MaxWindowIconSide)
            icon.addFile(QStringLiteral(":/artwork/app/") + name, QSize(side, side));
    }
    return icon;
}

QIcon toolbarIcon(int image)
{
    // With their sizes given the pictures are read when first drawn, not
    // all of them while the window loads.
    QIcon icon;
    const QString small = numberedPicture(QStringLiteral(":/artwork/toolbar"), image);
    if (!small.isEmpty())
        icon.addFile(small, QSize(16, 16));
    const QString large = numberedPicture(QStringLiteral(":/artwork/toolbar/32"), image);
    if (!large.isEmpty())
        icon.addFile(large, QSize(32, 32));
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
