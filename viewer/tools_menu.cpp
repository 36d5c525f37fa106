/*
 * Works out which Tools menu commands apply to the shown file, then switches the CommandSet to
 * match. toolsMenuState gathers everything into a plain ToolsMenuState, asking the classes root
 * about the extension first and the desktop's default application second. applyToolsMenuState only
 * copies those flags onto menu items, so the two are meant to be called in that order each time
 * the menu drops down.
 */
#include "viewer/tools_menu.h"

#include "core/file_name_manupulator.h"
#include "core/shell_routines.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_applications.h"
#include "viewer/command_set.h"

#include <QAction>

namespace tervolo {
namespace {

using M = MenuItem;

// editProgram left empty means Edit stays disabled.
struct Verbs {
    bool open = false;
    QString editProgram;
};

// nullopt when the program has not registered the extension.
std::optional<Verbs> registeredVerbs(const QString &extension)
{
    // A file with no extension skips the registry and falls through to the desktop default.
    if (extension.isEmpty())
        return std::nullopt;
    // The extension's key names a file type, under which shell\open and shell\Edit hold the
    // commands.
    const QString type = OpenKeyGetString(registry::HKEY_CLASSES_ROOT, QLatin1Char('.') + extension, QString());
    if (type.isEmpty())
        return std::nullopt;
    Verbs verbs;
    const QString edit =
        OpenKeyGetString(registry::HKEY_CLASSES_ROOT, type + QStringLiteral("\\shell\\Edit\\command"), QString());
    verbs.editProgram = parseRegisteredCommand(edit).program;
    verbs.open =
        !OpenKeyGetString(registry::HKEY_CLASSES_ROOT, type + QStringLiteral("\\shell\\open\\command"), QString())
             .isEmpty();
    return verbs;
}

Verbs desktopVerbs(const QString &file, const DesktopApplications &desktop)
{
    const std::optional<DesktopApplication> app = desktop.defaultFor(file);
    if (!app)
        return {};
    Verbs verbs;
    verbs.open = true;
    // Edit starts its program with the file alone; an application that needs
    // more on its command line is reached through Open.
    const QString program = app->program();
    // The whole command line must be exactly program then file: an application whose command is
    // {program, "--new", file} gets Open but no Edit.
    if (!program.isEmpty() && app->commandFor(file) == QStringList{program, file})
        verbs.editProgram = program;
    return verbs;
}

} // namespace

ToolsMenuState toolsMenuState(const QString &shownFile, const DesktopApplications &desktop, int platformId)
{
    ToolsMenuState state;
    state.fileShown = FileNames.FileExists(shownFile);
    const QString extension = FileNames.GetFileExtention(shownFile).toLower();
    state.container = extension == QLatin1String("kyv");
    Verbs verbs;
    // A registration wins even when the file is gone; the desktop is asked only about an existing
    // file.
    if (const std::optional<Verbs> registered = registeredVerbs(extension))
        verbs = *registered;
    else if (state.fileShown)
        verbs = desktopVerbs(shownFile, desktop);
    state.open = verbs.open;
    state.editProgram = verbs.editProgram;
    // Any identifier other than 1 gives the single wallpaper item.
    state.singleWallpaperItem = platformId != 1;
    return state;
}

void applyToolsMenuState(CommandSet &commands, const ToolsMenuState &state)
{
    for (MenuItem item : {M::Mpaint, M::Msw, M::MMake})
        commands.setItemEnabled(item, state.fileShown);
    commands.setItemEnabled(M::MMKyve, !state.container);
    commands.setItemEnabled(M::MKyvOriginal, state.container);
    commands.setItemEnabled(M::MPassChanger, state.container);
    commands.setItemEnabled(M::Oass, state.open);
    commands.setItemEnabled(M::MSedit, !state.editProgram.isEmpty());
    // Tile is hidden and Cen becomes "&OK"; nothing here shows Tile again.
    if (state.singleWallpaperItem) {
        commands.item(M::Tile)->setVisible(false);
        commands.item(M::Cen)->setText(QStringLiteral("&OK"));
    }
}

} // namespace tervolo
