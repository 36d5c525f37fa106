/*
 * Expands szdd-compressed files for the decompression window. decompressFile builds the output
 * path, asks about a missing extension and about overwriting, then calls expandFile and turns the
 * outcome into a result row. expandInto reads the whole source, expands it in memory with
 * szdd::expand, and writes the result atomically. Each failure becomes an LzError with its text.
 * headOf supplies the header bytes from which szdd::expandedName restores the stored name.
 */
#include "container/decompression.h"

#include "core/file_name_manupulator.h"
#include "libs/codecs/szdd_names.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"

#include <QFile>

#include <new>

namespace tervolo {
namespace {

using szdd::LzError;

// Reads at most szdd::HeaderSize bytes. An unopenable file gives an empty array and a short file
// gives a short one; szdd::expandedName judges what it receives.
QByteArray headOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(szdd::HeaderSize) : QByteArray();
}

// Pairs a code with its text from LzErrorText, which switches on the enum's integer value.
Expansion lzFailure(LzError error) { return {error, LzErrorText(int(error))}; }

Expansion expandInto(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return lzFailure(LzError::BadInputHandle);
    // The whole source is read before the target is touched, so a read failure leaves an existing
    // target as it was.
    const QByteArray packed = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return lzFailure(LzError::ReadError);
    const szdd::Expanded expanded = szdd::expand(packed);
    if (expanded.error != LzError::Ok)
        return lzFailure(expanded.error);
    // The LZ texts of a destination that cannot be written guess at the
    // cause ("insufficient space" for any write error); the system knows it.
    const WriteResult written = writeFileAtomically(target, expanded.bytes);
    if (!written.ok)
        return {LzError::WriteError, written.error};
    return {LzError::Ok, {}};
}

} // namespace

QString LzErrorText(int code)
{
    // Only the codes -1 to -7 have their own texts; any other value, including a positive one,
    // gives the generic text.
    switch (code) {
    case -1: return QStringLiteral("Source file is not a valid file");
    case -2: return QStringLiteral("Destinatin path  is not a valid path");
    case -3: return QStringLiteral("The Source file could not be read");
    case -4: return QStringLiteral("There is insufficient space for the output file");
    case -5: return QStringLiteral("An error occured allocating memory for the decompression process");
    case -6: return QStringLiteral("An error occured locking the memory used for the decompression buffer");
    case -7: return QStringLiteral("One of the output parameters is not valid");
    default: return QStringLiteral("Unknown error has occured");
    }
}

QString AssumeExtension(const QString &key, const QString &sourcePath)
{
    // Only an explicit Yes continues. Any other answer returns "", which BuildOutputName treats as
    // no name.
    if (MsgBox(QStringLiteral("There is no proper extention found for '") + sourcePath
                   + QStringLiteral("'. Do you want the program to asume the extention for you?"),
               vbYesNo, QStringLiteral("Cant find the extention"))
        != vbYes)
        return {};
    // The key is upper-cased before the lookup, so "bm" and "BM" find the same extension.
    if (const auto extension = szdd::assumedExtension(key.toUpper()))
        return *extension;
    MsgBox(QStringLiteral("Can't asume the extention. Try with other decompressor."), vbInformation,
           QStringLiteral("Can't asume"));
    return {};
}

QString BuildOutputName(const QString &sourcePath, const QString &destinationFolder, const QString &sourceFileName)
{
    const szdd::ExpandedName expanded = szdd::expandedName(sourceFileName, headOf(sourcePath));
    QString name = expanded.name;
    // The name restored from the header still lacks its extension, so the user is asked whether
    // the program may supply one.
    if (expanded.needsExtension) {
        const QString extension = AssumeExtension(expanded.key, sourcePath);
        if (extension.isEmpty())
            return {};
        name += extension;
    }
    return FileNames.AddSlashWithPath(destinationFolder) + name;
}

Expansion expandFile(const QString &source, const QString &target)
{
    try {
        return expandInto(source, target);
    } catch (const std::bad_alloc &) {
        return lzFailure(LzError::OutOfMemory);
    }
}

std::optional<DecompressionRow> decompressFile(const QString &sourceFolder, const QString &fileName,
                                               const QString &destinationFolder)
{
    const QString source = FileNames.AddSlashWithPath(sourceFolder) + fileName;
    const QString output = BuildOutputName(source, destinationFolder, fileName);
    if (output.isEmpty()) {
        MsgBox(QStringLiteral("Could not decompress the file '") + source
                   + QStringLiteral("' . Distnation filename is not specified ."),
               vbInformation, QStringLiteral("Could not decompress"));
        return std::nullopt;
    }
    // This check comes before the overwrite question, so the user is never offered to replace the
    // source with itself. The case is recorded as a Failed row, not skipped.
    if (isSameFile(source, output))
        return DecompressionRow{output, QStringLiteral("Failed"),
                                QStringLiteral("The destination file is the source file itself")};
    // Declining the overwrite skips the file with no row, just as a missing name does.
    if (FileNames.FileExists(output)
        && MsgBox(output + QStringLiteral(" already exist in the destination directory. Do you want to overwrite it?"),
                  vbYesNo, QStringLiteral("Allready exists"))
            != vbYes)
        return std::nullopt;
    const Expansion expansion = expandFile(source, output);
    if (expansion.error == LzError::Ok)
        return DecompressionRow{output, QStringLiteral("Success"), {}};
    return DecompressionRow{output, QStringLiteral("Failed"), expansion.cause};
}

} // namespace tervolo
