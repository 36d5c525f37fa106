#pragma once

#include <QString>

namespace tervolo {

// Puts the program's icon, at each size it is drawn in, into the user's icon
// theme folder ($XDG_DATA_HOME/icons/hicolor), so that the desktop finds the
// icon that the shortcut names. Files that hold it already are left alone.
// False when one could not be written.
bool installProgramIcons();

// The theme folder's file for one size, e.g. .../hicolor/32x32/apps/tervolo.png.
QString programIconPath(int size);

} // namespace tervolo
