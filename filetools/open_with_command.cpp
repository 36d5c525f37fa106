#include "filetools/open_with_command.h"

#include "core/file_name_manupulator.h"
#include "core/shell_routines.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/launcher.h"

namespace tervolo {
namespace {

const QString stopTitle = QStringLiteral("Stop");

bool startCommand(const QStringList &command)
{
    return !command.isEmpty() && !command.first().isEmpty() && startProgram(command.first(), command.mid(1));
}

} // namespace

std::optional<QStringList> openWithCommand(const QString &programText, const QString &picture,
                                           const DesktopApplication *picked)
{
    if (picked && !programText.isEmpty() && programText == picked->program())
        return picked->commandFor(picture);
    return QStringList{programText, picture};
}

bool confirmOpenWith(OpenWithMode mode, const QString &programText, const QString &picture,
                     const DesktopApplication *picked)
{
    if (programText.isEmpty()) {
        MsgBox(QStringLiteral("Type the path of the program"), vbExclamation, stopTitle);
        return false;
    }
    if (mode == OpenWithMode::EditWith) {
        if (FileNames.FileExists(programText))
            return true;
        MsgBox(programText + QStringLiteral(" is not a valid file"), vbCritical, stopTitle);
        return false;
    }
    if (!FileNames.FileExists(picture)) {
        MsgBox(picture + QStringLiteral(" is not a valid file"), vbExclamation);
        return false;
    }
    if (startCommand(openWithCommand(programText, picture, picked).value_or(QStringList())))
        return true;
    MsgBox(QStringLiteral("Unable to start the application"), vbOKOnly, QStringLiteral("Error opening application"));
    return false;
}

QStringList registeredEditCommand(const QString &extension, const QString &file)
{
    using registry::HKEY_CLASSES_ROOT;
    const QString type = OpenKeyGetString(HKEY_CLASSES_ROOT, QLatin1Char('.') + extension.toLower(), QString());
    if (type.isEmpty())
        return {};
    const QString edit =
        OpenKeyGetString(HKEY_CLASSES_ROOT, type + QStringLiteral("\\shell\\Edit\\command"), QString());
    if (edit.isEmpty())
        return {};
    const QStringList command = registeredCommandFor(edit, file);
    return command.first().isEmpty() ? QStringList() : command;
}

} // namespace tervolo
