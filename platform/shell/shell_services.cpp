/*
 * Builds the real desktop services with default settings. The association mirror and wallpaper
 * setter are given a reference to the runner, so the runner is made before them and must stay
 * alive while they do.
 */
#include "platform/shell/shell_services.h"

namespace tervolo {

ShellServices systemShellServices()
{
    ShellServices services;
    services.runner = std::make_unique<SystemProgramRunner>();
    services.drives = std::make_unique<SystemDrives>();
    services.applications = std::make_unique<XdgApplications>();
    services.associations = std::make_unique<DesktopAssociationMirror>(*services.runner);
    services.wallpaper = std::make_unique<DesktopWallpaperSetter>(*services.runner);
    services.shortcut = std::make_unique<DesktopFolderShortcut>();
    services.clipboard = std::make_unique<SystemClipboard>();
    return services;
}

} // namespace tervolo
