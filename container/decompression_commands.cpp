/*
 * Holds the Tools menu's decompression command. It keeps the drive source and creates one Form19
 * window on first use, then reloads and shows that window on every click. wireDecompressionCommand
 * deletes any earlier command on the form before it binds the menu handler.
 */
#include "container/decompression_commands.h"

#include "container/decompression_window.h"
#include "core/dialog_routines.h"
#include "platform/shell/removable_drives.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

namespace tervolo {

// A null drives pointer falls back to SystemDrives, so m_drives is never null after construction.
DecompressionCommand::DecompressionCommand(Form1 &form, std::unique_ptr<Drives> drives)
    : QObject(&form), m_form(form), m_drives(drives ? std::move(drives) : std::make_unique<SystemDrives>())
{
}

// The window holds on to the drives, which go with this object.
DecompressionCommand::~DecompressionCommand() { delete m_form19; }

Form19 &DecompressionCommand::window()
{
    // The window borrows *m_drives by reference, which is why the destructor deletes the window
    // explicitly.
    if (!m_form19)
        m_form19 = new Form19(m_form, *m_drives, &m_form);
    return *m_form19;
}

void DecompressionCommand::Mdcom_Click()
{
    Form19 &form = window();
    // load runs on every click, so each opening starts with no result rows and both folder lists
    // in the current folder.
    form.load();
    ShowFormAnimated(m_form, form);
}

DecompressionCommand &wireDecompressionCommand(Form1 &form, std::unique_ptr<Drives> drives)
{
    // Deleting an earlier command first leaves one command, and so one window, per form however
    // often this runs.
    delete form.findChild<DecompressionCommand *>(QString(), Qt::FindDirectChildrenOnly);
    auto *command = new DecompressionCommand(form, std::move(drives));
    form.commands().setHandler(MenuItem::Mdcom, [command] { command->Mdcom_Click(); });
    return *command;
}

} // namespace tervolo
