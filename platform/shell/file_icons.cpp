/*
 * Looks up a file's MIME type by name and content, then asks the icon theme for that type's icon,
 * falling back to its generic one.
 */
#include "platform/shell/file_icons.h"

#include <QMimeDatabase>

namespace tervolo {

QIcon desktopIconForFile(const QString &path)
{
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(path);
    if (!type.isValid())
        return {};
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace tervolo
