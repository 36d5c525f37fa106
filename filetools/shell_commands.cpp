/*
 * Connects four menu commands of the main window to handlers that act on the picture whose path is
 * the window's caption. The handlers show the Properties dialog, open the file, run its registered
 * edit command, and show the Open with dialog. One XdgApplications is shared by the Properties and
 * Open with handlers and lives as long as their handlers hold it.
 */
#include "filetools/shell_commands.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/loading_window.h"
#include "core/shell_routines.h"
#include "filetools/open_with_dialog.h"
#include "filetools/properties_dialog.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/launcher.h"
#include "viewer/command_set.h"
#include "viewer/frame_image.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include <QProgressBar>

#include <memory>

namespace tervolo {

void Mprop_Click(Form1 &form, const DesktopApplications &applications)
{
    if (!propertiesCanOpen(form.Caption())) {
        // A missing file, already reported by propertiesCanOpen, calls T_F1(false) and shrinks
        // Image2 to 1 x 1 instead of opening the dialog.
        form.T_F1(false);
        form.Image2().setFrameSize(1, 1);
        return;
    }
    auto *dialog = new Form10(form, applications, &form);
    // When loadOrReport gives false, the handler returns here without showing the dialog.
    if (!loadOrReport(*dialog, [dialog] { dialog->load(); }))
        return;
    ShowFormAnimated(form, *dialog);
    // The dialog is deleted once ShowFormAnimated returns.
    delete dialog;
}

void Oass_Click(Form1 &form)
{
    const QString &picture = form.Caption();
    if (!FileNames.FileExists(picture)) {
        MsgBox(QStringLiteral("File not found"), vbExclamation);
        return;
    }
    // The file is opened with no extra arguments.
    RunFile(&form, picture, QString());
}

void MSedit_Click(Form1 &form)
{
    const QString &picture = form.Caption();
    // The command comes from status panel 2's extension and the picture's path; its first element
    // is the program and the rest are its arguments. An empty command ends the handler silently.
    const QStringList command = registeredEditCommand(form.StatusBar1().panelText(2), picture);
    if (command.isEmpty())
        return;
    if (!FileNames.FileExists(picture)) {
        MsgBox(picture + QStringLiteral(" is not a valid file"), vbExclamation);
        return;
    }
    if (!startProgram(command.first(), command.mid(1)))
        MsgBox(QStringLiteral("Unable to start the requested application"), vbOKOnly,
               QStringLiteral("Error opening application"));
}

void Oother_Click(Form1 &form, DesktopApplications &applications)
{
    auto loading = std::make_unique<Form13>();
    loading->show();
    // The loading window is repainted at once so that it shows before the long load.
    loading->repaint();
    auto *dialog = new Form14(applications, OpenWithMode::Open, &form);
    // The caption is read whenever the dialog asks for it, not now.
    dialog->setShownFile([&form] { return form.Caption(); });
    const bool loaded = loadOrReport(*dialog, [&] {
        // Each progress report sets the bar's maximum to total before setting the done count.
        dialog->load([&](int done, int total) {
            loading->ProgressBar1()->setMaximum(total);
            loading->setProgress(done);
        });
    });
    // The loading window goes away whether or not the load worked.
    loading.reset();
    if (!loaded)
        return;
    ShowFormAnimated(form, *dialog);
    delete dialog;
}

void wireShellCommands(Form1 &form)
{
    auto applications = std::make_shared<XdgApplications>();
    CommandSet &commands = form.commands();
    commands.setHandler(MenuItem::Mprop, [&form, applications] { Mprop_Click(form, *applications); });
    commands.setHandler(MenuItem::Oass, [&form] { Oass_Click(form); });
    commands.setHandler(MenuItem::MSedit, [&form] { MSedit_Click(form); });
    commands.setHandler(MenuItem::Oother, [&form, applications] { Oother_Click(form, *applications); });
}

} // namespace tervolo
