/*
 * Gathers what the Properties dialog shows of one file and writes back its attribute changes.
 * readProperties checks that the file exists and then fills a FileProperties from the other
 * functions. These give the associated program (the extension's own registration when its program
 * is an executable file, else the desktop's default), the size from stat on the native name, the
 * times formatted by locale and zone, a type name from a fixed table, and the attribute bits
 * mapped to boxes. writeAttributeChanges reads the bits afresh and flips only the boxes that
 * differ.
 */
#include "filetools/properties_model.h"

#include "core/file_name_manupulator.h"
#include "core/shell_routines.h"
#include "libs/runtime/numbers.h"
#include "libs/settings/text_codec.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/file_attributes.h"
#include "platform/shell/file_times.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace tervolo {
namespace {

QString ourRegisteredProgram(const QString &path)
{
    // Each step that finds nothing gives an empty result, so the caller falls back to the
    // desktop's default. That happens for no extension, no ".ext" key under HKEY_CLASSES_ROOT, or
    // no open command for its progId.
    const QString extension = FileNames.GetFileExtention(path);
    if (extension.isEmpty())
        return {};
    const QString progId = OpenKeyGetString(registry::HKEY_CLASSES_ROOT, QLatin1Char('.') + extension, QString());
    if (progId.isEmpty())
        return {};
    const QString command =
        OpenKeyGetString(registry::HKEY_CLASSES_ROOT, progId + QStringLiteral("\\shell\\open\\command"), QString());
    // A registration left behind by a program that has since moved names
    // nothing that could open the file.
    const QString program = parseRegisteredCommand(command).program;
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? program : QString();
}

} // namespace

bool propertiesCanOpen(const QString &path)
{
    if (FileNames.FileExists(path))
        return true;
    MsgBox(QStringLiteral("File not found"), vbInformation);
    return false;
}

QString sizeText(qint64 bytes) { return numberText(bytes) + QStringLiteral("  byte"); }

QString typeName(const QString &extension)
{
    static const QList<std::pair<const char *, const char *>> names{
        {"bmp", "Bitmap Image file"}, {"ico", "Icon file"}, {"jpg", "JPEG Image file"}, {"gif", "GIF Image file"},
        {"wmf", "WMF Image file"},    {"emf", "EMF Image"}, {"cur", "Cursor file"},
    };
    // Lower-casing makes "JPG" match "jpg" and give "JPEG Image file". An extension not among the
    // seven entries, "jpeg" included, gives an empty name.
    const QString lower = extension.toLower();
    for (const auto &[ext, name] : names) {
        if (lower == QLatin1String(ext))
            return QLatin1String(name);
    }
    return {};
}

QString associatedProgram(const QString &path, const DesktopApplications &applications)
{
    QString program = ourRegisteredProgram(path);
    if (program.isEmpty()) {
        if (const auto application = applications.defaultFor(path))
            program = application->program();
    }
    // An empty program from both sources becomes the NoAssociatedProgram text, which the dialog's
    // icon lookup recognises.
    return program.isEmpty() ? QLatin1String(NoAssociatedProgram) : program;
}

AttributeBoxes readAttributeBoxes(const QString &path)
{
    // Attributes that cannot be read count as 0, so every box reads unchecked; archiveEnabled
    // comes from the file system alone.
    const quint32 bits = fileAttributes(path).value_or(0);
    return {(bits & FILE_ATTRIBUTE_READONLY) != 0, (bits & FILE_ATTRIBUTE_HIDDEN) != 0,
            (bits & FILE_ATTRIBUTE_ARCHIVE) != 0, supportsDosAttributes(path)};
}

FileProperties readProperties(const QString &path, const QString &extension, const DesktopApplications &applications,
                              const QLocale &locale, const QTimeZone &zone)
{
    FileProperties properties;
    // A missing file gives found false with every text empty.
    if (!FileNames.FileExists(path))
        return properties;
    properties.found = true;
    properties.path = path;
    properties.program = associatedProgram(path, applications);
    // By the name's own bytes, which Qt's file information cannot reach for
    // a name outside UTF-8.
    struct stat st {};
    // A failing stat shows a size of 0 rather than no size.
    properties.sizeText = sizeText(::stat(toNativeName(path).constData(), &st) == 0 ? qint64(st.st_size) : 0);
    // Unreadable times leave all three texts empty; a file system with no birth time leaves only
    // created empty.
    if (const auto times = readFileTimes(path)) {
        if (times->created)
            properties.created = formatFileTime(*times->created, locale, zone);
        properties.modified = formatFileTime(times->modified, locale, zone);
        properties.accessed = formatFileTime(times->accessed, locale, zone);
    }
    // The type comes from the extension the caller passes, not from the path.
    properties.typeName = typeName(extension);
    properties.attributes = readAttributeBoxes(path);
    return properties;
}

bool writeAttributeChanges(const QString &path, const AttributeBoxes &loaded, const AttributeBoxes &chosen)
{
    // When neither changeable box differs there is nothing to write, and that counts as success.
    if (loaded.readOnly == chosen.readOnly && loaded.archive == chosen.archive)
        return true;
    // The bits as they are now, so that a change made elsewhere while the
    // dialog was open, and the system bit, survive.
    std::optional<quint32> bits = fileAttributes(path);
    if (bits) {
        *bits &= ~quint32(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY);
        // Each box is applied only when it changed. For example, read-only loaded off and chosen
        // on, with archive unchanged, ORs in FILE_ATTRIBUTE_READONLY and leaves the archive bit as
        // the file has it now.
        if (loaded.readOnly != chosen.readOnly)
            *bits = chosen.readOnly ? *bits | FILE_ATTRIBUTE_READONLY : *bits & ~quint32(FILE_ATTRIBUTE_READONLY);
        if (loaded.archive != chosen.archive)
            *bits = chosen.archive ? *bits | FILE_ATTRIBUTE_ARCHIVE : *bits & ~quint32(FILE_ATTRIBUTE_ARCHIVE);
    }
    // Current bits that cannot be read and a refused write both get the same message and false.
    if (!bits || !setFileAttributes(path, *bits)) {
        MsgBox(QStringLiteral("The attributes of ") + path + QStringLiteral(" could not be changed."), vbCritical,
               QStringLiteral("Error"));
        return false;
    }
    return true;
}

} // namespace tervolo
