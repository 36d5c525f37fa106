#include "filetools/file_commands.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "filetools/compressed_copy.h"
#include "filetools/copy_files_dialog.h"
#include "filetools/delete_command.h"
#include "filetools/file_copy.h"
#include "filetools/rename_command.h"
#include "libs/settings/folders.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/file_list_box.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/picture_clipboard.h"
#include "platform/shell/removable_drives.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QImage>

namespace tervolo {

FileCommands::FileCommands(Form1 &form, FileCommandServices services)
    : QObject(&form), m_form(form), m_services(std::move(services))
{
    if (!m_services.drives)
        m_services.drives = std::make_unique<SystemDrives>();
    if (!m_services.clipboard)
        m_services.clipboard = std::make_unique<SystemClipboard>();
    if (m_services.compressProgram.isEmpty())
        m_services.compressProgram = compressProgramBesideViewer();
    // What a killed compressed copy left goes once the first frame is on
    // the screen: the start's picture does not wait for it, and the disk
    // gets its space back also when the user never compresses again.
    connect(
        &form.surface(), &DrawingSurface::painted, this, [] { removeAbandonedCompressFolders(windowsFolder()); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// The dialog holds on to the drives, which go with this object.
FileCommands::~FileCommands() { delete m_form3; }

Form3 &FileCommands::copyDialog()
{
    if (!m_form3) {
        m_form3 = new Form3(m_form, *m_services.drives, &m_form);
        m_form3->setCompressProgram(m_services.compressProgram);
    }
    return *m_form3;
}

// The shown file has gone: the file commands go off and the frame shrinks.
void FileCommands::reportMissingFile()
{
    m_form.T_F1(false);
    m_form.Image2().setFrameSize(1, 1);
}

void FileCommands::Mcopy_Click()
{
    // A picture decoded smaller than its file (to fit the window) goes as decoded.
    if (!m_services.clipboard->putImage(m_form.Picture2().toImage()))
        MsgBox(errorDescription(ErrInvalidPicture)
                   + QStringLiteral(". You might have tried to copy Icon(.ico) or Cursor(.cur) file which is not "
                                    "supported by Clipboard."),
               vbCritical, QStringLiteral("Error copying image"));
}

void FileCommands::Mcoto_Click()
{
    const QString caption = m_form.Caption();
    if (!FileNames.FileExists(caption)) {
        MsgBox(caption + QStringLiteral(" is not a valid file. Can not copy."), vbExclamation,
               QStringLiteral("Error copying file"));
        reportMissingFile();
        return;
    }
    Form3 &dialog = copyDialog();
    if (loadOrReport(dialog, [&dialog] { dialog.load(); }))
        ShowFormAnimated(m_form, dialog);
}

// The drive is looked for first: without one, a missing file is not reported.
void FileCommands::Mflop_Click()
{
    const QString drive = firstRemovableDrive(m_services.drives->volumes());
    if (drive.isEmpty()) {
        MsgBox(QStringLiteral("Drive not found"), vbInformation, QStringLiteral("error on copying"));
        return;
    }
    const QString caption = m_form.Caption();
    if (!FileNames.FileExists(caption)) {
        MsgBox(QStringLiteral("Can not copy. ") + caption + QStringLiteral(" is not a valid file name."), vbExclamation,
               QStringLiteral("Error copying file"));
        reportMissingFile();
        return;
    }
    // Under the file's own name: panel 3 shows a name outside UTF-8 with
    // stand-ins for its odd bytes.
    copyFileAsking(caption, FileNames.AddSlashWithPath(drive) + caption.mid(FileNames.GetFilePath(caption).size()));
}

void FileCommands::MEdel_Click()
{
    switch (deleteShownFile(m_form.Caption(), m_form.StatusBar1().panelText(3))) {
    case DeleteOutcome::Missing: reportMissingFile(); break;
    case DeleteOutcome::Trashed:
        // The picture, the caption and the list entry stay until the folder is
        // read again; only what needs the file goes off. The frame stays.
        // What was prepared beside it is read afresh.
        m_form.preparedPictures().drop();
        for (ToolbarButton button :
             {ToolbarButton::CopyTo, ToolbarButton::CopyToFloppy, ToolbarButton::Delete, ToolbarButton::Rename})
            m_form.commands().setEnabled(button, false);
        m_form.commands().setItemEnabled(MenuItem::Mprop, false);
        break;
    case DeleteOutcome::NothingShown:
    case DeleteOutcome::Declined:
    case DeleteOutcome::Failed: break;
    }
}

void FileCommands::Mrena_Click()
{
    const RenameOutcome outcome = renameShownFile(m_form.Caption(), m_form.CurrentFolder());
    if (outcome.result == RenameOutcome::Result::Renamed)
        showRenamed(outcome.newPath, outcome.newName);
}

// The list selects the new name without loading it: the picture on show is
// the same file under its new name. The list read again may hold it in
// another place, and other files that came or went meanwhile: the position
// and the navigation follow the list.
void FileCommands::showRenamed(const QString &newPath, const QString &newName)
{
    FileListBox &list = m_form.File1();
    m_form.preparedPictures().drop();
    {
        const QSignalBlocker noLoading(&list);
        list.Refresh();
        list.setListIndex(list.findName(newName));
    }
    m_form.document().setCurrentFile(newPath);
    m_form.document().setCaption(newPath);
    m_form.StatusBar1().setPanelText(1, positionPanelText(list.ListIndex(), list.ListCount()));
    m_form.StatusBar1().setPanelText(3, displayedName(newName));
    m_form.UpdateNavigationCommands();
}

FileCommands &wireFileCommands(Form1 &form, FileCommandServices services)
{
    // Wired again (a test with its own services): the new commands replace the old.
    delete form.findChild<FileCommands *>(QString(), Qt::FindDirectChildrenOnly);
    auto *commands = new FileCommands(form, std::move(services));
    CommandSet &set = form.commands();
    set.setHandler(MenuItem::Mcopy, [commands] { commands->Mcopy_Click(); });
    set.setHandler(MenuItem::Mcoto, [commands] { commands->Mcoto_Click(); });
    set.setHandler(MenuItem::Mflop, [commands] { commands->Mflop_Click(); });
    set.setHandler(MenuItem::MEdel, [commands] { commands->MEdel_Click(); });
    set.setHandler(MenuItem::Mrena, [commands] { commands->Mrena_Click(); });
    return *commands;
}

} // namespace tervolo
