#pragma once

#include <QString>

namespace tervolo {

// Each call reads the environment again, so tests can redirect the folders.

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or relative.
QString dataHome();
// $XDG_CONFIG_HOME, or ~/.config likewise.
QString configHome();

// The program's private folder for its temporary files and the wallpaper
// bitmap (the old Windows folder), created with mode 0700 when missing.
// Never ends in "/".
QString windowsFolder();
// The folder of the settings (profile file, registry), created mode 0700.
QString configFolder();
// The folder that holds the tervix executable.
QString programFolder();

// Creates a folder and its parents; new folders get mode 0700. The folder
// itself, when it exists already as ours, loses any rights of group and
// others; its parents stay as they are.
bool makePrivateFolder(const QString &path);

} // namespace tervolo
