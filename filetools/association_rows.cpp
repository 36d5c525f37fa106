/*
 * Reads, writes and removes the HKEY_CLASSES_ROOT registrations that make each picture type open
 * in this program, and builds the command texts stored there. The dialog gets each type's state
 * from FileAssociations, and a desktop mirror, when given, may untick rows. commitAssociations
 * then creates or removes the types in order and stops at the first error with a message. It tells
 * the mirror only about the types it finished. RaiseRegError turns registry failures into
 * RuntimeError and keeps the text for RegErrMsg.
 */
#include "filetools/association_rows.h"

#include "core/file_name_manupulator.h"
#include "core/shell_routines.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/folders.h"
#include "libs/settings/registry.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_associations.h"

namespace tervolo {
namespace {

using namespace registry;

// A quoted %1, the placeholder that the shell replaces with the file's path.
const QString quotedFile = QStringLiteral("\"%1\"");

QString defaultValue(const QString &subKey) { return OpenKeyGetString(HKEY_CLASSES_ROOT, subKey, QString()); }

QString iconValue(const QString &extension, const QString &program, int iconIndex)
{
    // For .ico and .cur, DefaultIcon holds the quoted file placeholder instead of the program's
    // icon, so each file shows as its own icon.
    if (extension == QLatin1String(".ico") || extension == QLatin1String(".cur"))
        return quotedFile;
    // The program, a comma and the index, for example ending ",3" for icon index 3.
    return program + QLatin1Char(',') + QString::number(iconIndex);
}

} // namespace

QString associationCommand(const QString &program)
{
    // A program P gives "P" "%1", with the program quoted and followed by one space.
    return QLatin1Char('"') + program + QStringLiteral("\" ") + quotedFile;
}

void setEditProgram(AssociationRowState &row, const QString &program, const QStringList &terminal)
{
    row.editProgram = program;
    row.editCommand.clear();
    for (const QString &part : terminal)
        row.editCommand += QLatin1Char('"') + part + QStringLiteral("\" ");
    row.editCommand += associationCommand(program);
}

QString registryErrorMessage(long code)
{
    switch (code) {
    case ERROR_SUCCESS:
    // A missing key counts as no error, so clearing a registration that does not exist passes
    // quietly.
    case ERROR_FILE_NOT_FOUND: return {};
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("Access is denied. You don't have administrative privilege to use this feature.");
    case ERROR_INVALID_HANDLE: return QStringLiteral("The handle is invalid.");
    case 12: return QStringLiteral("The access code is invalid.");
    case 14: return QStringLiteral("Not enough storage is available to complete this operation.");
    case 24: return QStringLiteral("The program issued a command but the command length is incorrect.");
    case 119: return QStringLiteral("The system does not support the command requested.");
    case 1009: return QStringLiteral("The configuration registry database is corrupt.");
    case 1010: return QStringLiteral("The configuration registry key is invalid.");
    case ERROR_CANTOPEN: return QStringLiteral("The configuration registry key could not be opened.");
    case ERROR_CANTREAD: return QStringLiteral("The configuration registry key could not be read.");
    case ERROR_CANTWRITE: return QStringLiteral("The configuration registry key could not be written.");
    case 1014:
        return QStringLiteral("One of the files in the Registry database had to be recovered by use of a log or "
                              "alternate copy. The recovery was successful.");
    case 1015:
    case 1016:
        return QStringLiteral("The Registry is corrupt. The structure of one of the files that contains Registry "
                              "data is corrupt, or the system's image of the file in memory is corrupt, or the file "
                              "could not be recovered because the alternate copy or log was absent or corrupt.");
    case 1019: return QStringLiteral("System could not allocate the required space in a Registry log.");
    default: return QStringLiteral("An unknown error has occured.");
    }
}

QString associationProgram() { return FileNames.GetShortFileName(programFolder() + QStringLiteral("/tervix")); }

FileAssociations::FileAssociations(QString program) : m_program(std::move(program)) {}

FileAssociations::~FileAssociations() = default;

long FileAssociations::openKey(const QString &subKey, bool create, HKEY *key)
{
    // The create path opens an existing key or makes a new one. The plain open fails on a missing
    // key, which RaiseRegError lets pass.
    return create ? RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey, KEY_ALL_ACCESS, key)
                  : RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey, KEY_ALL_ACCESS, key);
}

AssociationRowState FileAssociations::ReadAssociation(const QString &extension, const QString &progId) const
{
    AssociationRowState row;
    // A row is ticked only when the extension names this ProgID and the open command runs this
    // program; any other owner leaves it unticked with no edit program.
    if (defaultValue(extension) != progId)
        return row;
    // Registrations written before program paths were quoted still count as ours.
    const QString open = defaultValue(progId + QStringLiteral("\\shell\\open\\command"));
    if (open != associationCommand(m_program) && open != m_program + QLatin1Char(' ') + quotedFile)
        return row;
    row.editCommand = defaultValue(progId + QStringLiteral("\\shell\\Edit\\command"));
    if (!row.editCommand.isEmpty())
        row.editProgram = parseRegisteredCommand(row.editCommand).program;
    row.ticked = true;
    return row;
}

QList<AssociationRowState> FileAssociations::readAll(const AssociationMirror *desktop) const
{
    QList<AssociationRowState> rows;
    for (const AssociationType &type : associationTypes) {
        AssociationRowState row = ReadAssociation(QLatin1String(type.extension), QLatin1String(type.progId));
        if (row.ticked && desktop)
            row.ticked = desktop->isOurDefault(QLatin1String(type.extension)).value_or(true);
        rows.append(row);
    }
    return rows;
}

void FileAssociations::RaiseRegError(long code)
{
    m_regErrMsg = registryErrorMessage(code);
    // An empty message, for success or a missing key, returns without throwing, so the caller
    // carries on.
    if (!m_regErrMsg.isEmpty())
        throw RuntimeError(ErrRegistry, m_regErrMsg);
}

void FileAssociations::setDefaultValue(const QString &subKey, const QString &text)
{
    HKEY key = 0;
    if (const long rc = openKey(subKey, true, &key); rc != ERROR_SUCCESS) {
        // Only a missing key returns here; every other failure has thrown inside RaiseRegError.
        RaiseRegError(rc);
        return;
    }
    // The unnamed value is the key's default value.
    RegSetValueEx(key, QString(), REG_SZ, stringValue(text));
    RegCloseKey(key);
}

void FileAssociations::clearDefaultValue(const QString &subKey)
{
    HKEY key = 0;
    if (const long rc = openKey(subKey, false, &key); rc != ERROR_SUCCESS) {
        RaiseRegError(rc);
        return;
    }
    RegDeleteValue(key, QString());
    RegCloseKey(key);
}

void FileAssociations::CreateAssociation(const QString &extension, const QString &progId, int iconIndex,
                                         const QString &editCommand)
{
    // The extension is pointed at the ProgID first, then the icon and open command are written.
    // When editCommand is empty, an existing Edit command is left as it is.
    setDefaultValue(extension, progId);
    setDefaultValue(progId + QStringLiteral("\\DefaultIcon"), iconValue(extension, m_program, iconIndex));
    setDefaultValue(progId + QStringLiteral("\\shell\\open\\command"), associationCommand(m_program));
    if (!editCommand.isEmpty())
        setDefaultValue(progId + QStringLiteral("\\shell\\Edit\\command"), editCommand);
}

void FileAssociations::RemoveAssociation(const QString &extension, const QString &progId)
{
    // Values are cleared first, so a key that cannot be deleted no longer names this program.
    for (const char *sub : {"\\shell\\Open\\command", "\\shell\\Edit\\command", "\\DefaultIcon"})
        clearDefaultValue(progId + QLatin1String(sub));
    // Leaves first: a key that still has subkeys is refused, so a verb that
    // another program added under the ProgID survives.
    for (const char *sub : {"\\shell\\Open\\command", "\\shell\\Open", "\\shell\\Edit\\command", "\\shell\\Edit",
                            "\\shell", "\\DefaultIcon", ""})
        RegDeleteKey(HKEY_CLASSES_ROOT, progId + QLatin1String(sub));
    // The extension's default is cleared only while it still names this ProgID, so another
    // program's claim stays.
    if (defaultValue(extension) == progId)
        clearDefaultValue(extension);
}

int commitAssociations(FileAssociations &associations, const QList<AssociationRowState> &rows,
                       AssociationMirror *mirror)
{
    QList<AssociationRow> done;
    // The loop stops at the shorter of the rows and the type table.
    for (qsizetype i = 0; i < rows.size() && i < qsizetype(associationTypes.size()); ++i) {
        const AssociationType &type = associationTypes[std::size_t(i)];
        const QString extension = QLatin1String(type.extension);
        const QString progId = QLatin1String(type.progId);
        try {
            if (rows.at(i).ticked)
                associations.CreateAssociation(extension, progId, type.iconIndex, rows.at(i).editCommand);
            else
                associations.RemoveAssociation(extension, progId);
        } catch (const RuntimeError &error) {
            MsgBox(error.number() == ErrRegistry ? associations.RegErrMsg() : error.description(), vbCritical,
                   QStringLiteral("Error"));
            // The first failure ends the loop, so later types are neither written nor passed to
            // the mirror.
            break;
        }
        // Reached only when the type was written or removed without an exception.
        done.append({extension, rows.at(i).ticked});
    }
    if (mirror && !done.isEmpty()) {
        const QStringList problems = mirror->apply(done, associations.program());
        if (!problems.isEmpty())
            MsgBox(QStringLiteral("The desktop could not be told about the file types:\n")
                       + problems.join(QLatin1Char('\n')),
                   vbExclamation, QStringLiteral("Set file association"));
    }
    // The count is the number of types handled before any failure: 3 if the fourth one failed.
    return int(done.size());
}

} // namespace tervolo
