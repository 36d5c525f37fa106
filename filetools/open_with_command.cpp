/*
 * Turns a program text and a picked desktop application into the command that opens a picture, and
 * checks it before starting. A picked application counts only while the typed text still equals
 * its program; otherwise the text becomes the program and the picture its single argument.
 * applicationLabels makes list labels unique, and registeredEditCommand reads an edit command from
 * a file type's class keys.
 */
#include "filetools/open_with_command.h"

#include "core/file_name_manupulator.h"
#include "core/shell_routines.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/launcher.h"

#include <QFileInfo>

#include <algorithm>

namespace tervolo {
namespace {

const QString stopTitle = QStringLiteral("Stop");

bool startCommand(const QStringList &command)
{
    // A list without a program name fails here instead of reaching startProgram.
    return !command.isEmpty() && !command.first().isEmpty() && startProgram(command.first(), command.mid(1));
}

// Counts without regard to case, as the list is sorted.
int repeats(const QStringList &texts, const QString &text)
{
    return int(std::count_if(texts.cbegin(), texts.cend(),
                             [&](const QString &other) { return other.compare(text, Qt::CaseInsensitive) == 0; }));
}

QString execProgramName(const DesktopApplication &application)
{
    return QFileInfo(execProgram(application.exec)).fileName();
}

} // namespace

QStringList applicationLabels(const QList<DesktopApplication> &applications)
{
    QStringList names;
    for (const DesktopApplication &application : applications)
        names.append(application.name);
    QStringList labels;
    for (const DesktopApplication &application : applications) {
        QString label = application.name;
        // Example: two entries named Viewer with execs /usr/bin/a and /usr/bin/b become Viewer (a)
        // and Viewer (b).
        if (repeats(names, label) > 1)
            label += QStringLiteral(" (") + execProgramName(application) + QLatin1Char(')');
        labels.append(label);
    }
    // Checks read this copy, so relabelling one entry does not change whether a later one counts
    // as repeated.
    const QStringList withPrograms = labels;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (repeats(withPrograms, withPrograms.at(i)) > 1) {
            QString id = applications.at(i).id;
            // When the program names match too, the id without its .desktop ending tells them
            // apart; 8 is that ending's length.
            id.chop(id.endsWith(QLatin1String(".desktop")) ? 8 : 0);
            labels[i] = names.at(i) + QStringLiteral(" (") + id + QLatin1Char(')');
        }
    }
    return labels;
}

QStringList terminalFor(const QString &programText, const DesktopApplication *picked)
{
    // A typed text that differs from the picked program means no terminal; when no terminal is
    // found the list is empty too.
    if (!picked || !picked->terminal || programText.isEmpty() || programText != picked->program())
        return {};
    return terminalCommand().value_or(QStringList());
}

std::optional<QStringList> openWithCommand(const QString &programText, const QString &picture,
                                           const DesktopApplication *picked)
{
    // An empty result from commandFor ends, in confirmOpenWith, as a start failure.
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
    // Edit mode only checks that the program file exists; it starts nothing here.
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
    // A missing command becomes an empty list, which startCommand rejects, so it is reported like
    // a failed start.
    if (startCommand(openWithCommand(programText, picture, picked).value_or(QStringList())))
        return true;
    MsgBox(QStringLiteral("Unable to start the application"), vbOKOnly, QStringLiteral("Error opening application"));
    return false;
}

QStringList registeredEditCommand(const QString &extension, const QString &file)
{
    using registry::HKEY_CLASSES_ROOT;
    // The extension is lowercased and given a leading dot, so bmp and BMP find the same type key.
    const QString type = OpenKeyGetString(HKEY_CLASSES_ROOT, QLatin1Char('.') + extension.toLower(), QString());
    if (type.isEmpty())
        return {};
    const QString edit =
        OpenKeyGetString(HKEY_CLASSES_ROOT, type + QStringLiteral("\\shell\\Edit\\command"), QString());
    if (edit.isEmpty())
        return {};
    const QStringList command = registeredCommandFor(edit, file);
    // A command without a program counts as none.
    return command.first().isEmpty() ? QStringList() : command;
}

} // namespace tervolo
