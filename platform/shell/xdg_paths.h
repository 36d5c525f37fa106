#pragma once

#include <QStringList>

namespace tervolo {

// Each call reads the environment again, so tests can redirect the folders.

// $XDG_DATA_DIRS (absolute entries only), or /usr/local/share and /usr/share.
QStringList dataDirs();
// $XDG_CONFIG_DIRS likewise, or /etc/xdg.
QStringList configDirs();
// The folders that hold .desktop files, the user's own first.
QStringList applicationFolders();
// The names in $XDG_CURRENT_DESKTOP, lower-cased, in their order.
QStringList currentDesktops();

} // namespace tervolo
