#pragma once

#include <QIcon>
#include <QString>

namespace tervolo {

// The desktop's icon for a file's type (by name and content); a null icon
// when the icon theme has none.
QIcon desktopIconForFile(const QString &path);

} // namespace tervolo
