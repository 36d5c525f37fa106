#pragma once

#include "platform/shell/desktop_applications.h"
#include "platform/shell/desktop_associations.h"
#include "platform/shell/desktop_shortcut.h"
#include "platform/shell/picture_clipboard.h"
#include "platform/shell/program_runner.h"
#include "platform/shell/removable_drives.h"
#include "platform/shell/wallpaper.h"

#include <memory>

namespace tervolo {

// The desktop facilities that the windows use, owned in one place so that a
// test can hand the windows its own.
struct ShellServices {
    // First, so that it outlives the services that run programs through it.
    std::unique_ptr<ProgramRunner> runner;
    std::unique_ptr<Drives> drives;
    std::unique_ptr<DesktopApplications> applications;
    std::unique_ptr<AssociationMirror> associations;
    std::unique_ptr<WallpaperSetter> wallpaper;
    std::unique_ptr<DesktopShortcut> shortcut;
    std::unique_ptr<PictureClipboard> clipboard;
};

// The services of the desktop the program runs on.
ShellServices systemShellServices();

} // namespace tervolo
