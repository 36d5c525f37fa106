/*
 * Copies a file for the file commands: it refuses a copy onto itself, asks before an existing
 * target is replaced, then copies and reports any failure with the error text.
 */
#include "filetools/file_copy.h"

#include "core/file_name_manupulator.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"

namespace tervolo {

bool mayReplace(const QString &target)
{
    // Only Yes allows the replace.
    return MsgBox(target + QStringLiteral(" already exists. Do you want to overwrite it?"), vbYesNo | vbQuestion,
                  QStringLiteral("Confirm File Replace"))
        == vbYes;
}

CopyOutcome copyFileAsking(const QString &source, const QString &target, const QString &shownSource)
{
    const QString &named = shownSource.isEmpty() ? source : shownSource;
    // Checked before existence, so copying a file onto itself never reaches the replace question.
    if (isSameFile(source, target)) {
        MsgBox(QStringLiteral("Can not copy ") + named + QStringLiteral(" onto itself."), vbCritical);
        return CopyOutcome::Failed;
    }
    if (FileNames.FileExists(target) && !mayReplace(target))
        return CopyOutcome::Declined;
    const WriteResult copied = copyFileSafely(source, target);
    if (!copied.ok) {
        MsgBox(QStringLiteral("Can not copy ") + named + QStringLiteral(" to ") + target + QStringLiteral(". ")
                   + copied.error,
               vbCritical);
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

} // namespace tervolo
