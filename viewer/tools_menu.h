#pragma once

#include <QString>

namespace tervolo {

class CommandSet;
class DesktopApplications;

// The platform identifier that the system reports here: the NT family, which
// sets the wallpaper one way only.
inline constexpr int PlatformIdentifier = 2;

// What the Tools menu offers for the file on show, looked at each time the
// menu drops down.
struct ToolsMenuState {
    bool fileShown = false; // Shell, Set wallpaper and KYV file
    bool container = false; // a KYV file: decode and change password, not create
    bool open = false;      // Shell > Open
    QString editProgram;    // Shell > Edit runs it; "" leaves Edit disabled
    bool singleWallpaperItem = false;
};

// The file's type decides Open and Edit: the program's own registration of
// the extension in the classes root first (its open command and the program
// of its Edit command, a quoted path or the text up to the first blank),
// else the desktop's default application, which gives Edit only when it
// opens a file as "program file". Shell, Set wallpaper and KYV file work on
// the file, not on the picture on show: once the file has gone (deleted
// here, or moved away by another program) they are off.
ToolsMenuState toolsMenuState(const QString &shownFile, const DesktopApplications &desktop, int platformId);

void applyToolsMenuState(CommandSet &commands, const ToolsMenuState &state);

} // namespace tervolo
