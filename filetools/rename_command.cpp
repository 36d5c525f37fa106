#include "filetools/rename_command.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"
#include "platform/prompts/prompt_service.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tervolo {
namespace {

// 0 or the errno of the failure. The target is never replaced: the check
// before the question's answer cannot see a file that appears afterwards.
int renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = toNativeName(from);
    const QByteArray target = toNativeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the no-replace form: a hard link fails on an
    // existing target just the same.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

} // namespace

RenameOutcome renameShownFile(const QString &caption, const QString &currentFolder)
{
    const QString name = QFileInfo(caption).fileName();
    const QString baseName = FileNames.GetBareFileName(name);
    const QString extension = FileNames.GetFileExtention(name);
    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString answer;
    for (;;) {
        answer = InputBox(QStringLiteral("Give a new filename to ") + name, QStringLiteral("Rename file"), answer);
        if (answer.isEmpty())
            return {};
        if (answer == baseName) {
            MsgBox(QStringLiteral("You must have to give a new file name"), vbExclamation,
                   QStringLiteral("Filename required"));
            continue;
        }
        if (ValidateName(answer, QStringLiteral("file"))) {
            answer.clear();
            continue;
        }
        const QString newName = answer + dotExtension;
        const QString newPath = FileNames.AddSlashWithPath(currentFolder) + newName;
        if (FileNames.FileExists(newPath)) {
            MsgBox(QStringLiteral("There is another file exist in this name in ") + currentFolder
                       + QStringLiteral(". Please, give a different filename and try again"),
                   vbExclamation, QStringLiteral("Can not rename"));
            continue;
        }
        if (!FileNames.FileExists(caption)) {
            MsgBox(caption + QStringLiteral(" is not a valid filename"), vbExclamation,
                   QStringLiteral("File not found"));
            return {RenameOutcome::Result::Missing, {}, {}};
        }
        if (const int error = renameWithoutReplacing(caption, newPath)) {
            const int number = errorNumberFromErrno(error);
            MsgBox(QString::number(number) + QLatin1Char(' ') + errorDescription(number));
            return {RenameOutcome::Result::Failed, {}, {}};
        }
        return {RenameOutcome::Result::Renamed, newPath, newName};
    }
}

} // namespace tervolo
