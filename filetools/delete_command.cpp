/*
 * Runs the Delete command's dialog steps in a fixed order: an empty shown name ends at once, a
 * missing file is reported, the user confirms, then the file is moved to the trash, with any trash
 * error shown after the path.
 */
#include "filetools/delete_command.h"

#include "core/file_name_manupulator.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/trash.h"

namespace tervolo {

DeleteOutcome deleteShownFile(const QString &caption, const QString &shownName)
{
    if (shownName.isEmpty())
        return DeleteOutcome::NothingShown;
    if (!FileNames.FileExists(caption)) {
        MsgBox(caption + QStringLiteral(" is not a valid file."), vbExclamation, QStringLiteral("File not found"));
        return DeleteOutcome::Missing;
    }
    // Any answer but Yes keeps the file.
    if (MsgBox(QStringLiteral("Are you sure you want to move '") + shownName + QStringLiteral("' to the trash?"),
               vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"))
        != vbYes)
        return DeleteOutcome::Declined;
    const TrashResult trashed = moveToTrash(caption);
    if (!trashed.ok) {
        MsgBox(caption + QStringLiteral(" could not be moved to the trash. ") + trashed.error, vbCritical,
               QStringLiteral("Error deleting file"));
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Trashed;
}

} // namespace tervolo
