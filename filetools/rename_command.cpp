/*
 * Asks for a new base name for the shown file in a loop until it gets a usable one or the user
 * gives up. It then renames the file into the list's folder, keeping its old extension. A rejected
 * answer re-asks with the answer kept, except an invalid name, which re-asks with an empty box.
 */
#include "filetools/rename_command.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"

#include <QFile>
#include <QFileInfo>

namespace tervolo {

RenameOutcome renameShownFile(const QString &caption, const QString &currentFolder)
{
    const QString name = QFileInfo(caption).fileName();
    const QString baseName = FileNames.GetBareFileName(name);
    const QString extension = FileNames.GetFileExtention(name);
    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString answer;
    for (;;) {
        // The last answer is the default text, so re-asking shows it again; clearing it first
        // gives an empty box.
        answer = InputBox(QStringLiteral("Give a new filename to ") + name, QStringLiteral("Rename file"), answer);
        if (answer.isEmpty())
            return {};
        // For example, "cat.jpg" answered "cat" is refused. The comparison is exact, so "Cat"
        // passes.
        if (answer == baseName) {
            MsgBox(QStringLiteral("You must have to give a new file name"), vbExclamation,
                   QStringLiteral("Filename required"));
            continue;
        }
        // A true result from ValidateName refuses the answer.
        if (ValidateName(answer, QStringLiteral("file"))) {
            answer.clear();
            continue;
        }
        const QString newName = answer + dotExtension;
        // The new path is built in currentFolder, not in the caption's own folder: "cat.jpg"
        // answered "dog" becomes "dog.jpg" in currentFolder.
        const QString newPath = FileNames.AddSlashWithPath(currentFolder) + newName;
        if (FileNames.FileExists(newPath)) {
            MsgBox(QStringLiteral("There is another file exist in this name in ") + currentFolder
                       + QStringLiteral(". Please, give a different filename and try again"),
                   vbExclamation, QStringLiteral("Can not rename"));
            continue;
        }
        // The shown file is checked only after an answer is accepted, just before renaming.
        if (!FileNames.FileExists(caption)) {
            MsgBox(caption + QStringLiteral(" is not a valid filename"), vbExclamation,
                   QStringLiteral("File not found"));
            return {RenameOutcome::Result::Missing, {}, {}};
        }
        if (const int error = renameWithoutReplacing(caption, newPath)) {
            // The errno is turned into the program's error number for the message.
            const int number = errorNumberFromErrno(error);
            MsgBox(QString::number(number) + QLatin1Char(' ') + errorDescription(number));
            return {RenameOutcome::Result::Failed, {}, {}};
        }
        return {RenameOutcome::Result::Renamed, newPath, newName};
    }
}

} // namespace tervolo
