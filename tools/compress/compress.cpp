// compress -r FILE...: writes each FILE as an SZDD file beside it, the last
// character of its extension replaced by "_" and kept in the header, so that
// expanding gives the name back. The viewer's compressed copy runs it on a
// private copy of the picture and checks its exit code and its output.
#include "libs/codecs/szdd.h"
#include "libs/codecs/szdd_names.h"
#include "libs/settings/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// A run that fails on one file still goes on with the rest and ends with SomeFailed.
enum Exit { Compressed = 0, SomeFailed = 1, Usage = 2 };

const char HelpText[] = "Usage: compress -r FILE...\n"
                        "Compresses each FILE (LZ, the SZDD format) into a file beside it whose name\n"
                        "has the last character of the extension replaced by \"_\": photo.bmp gives\n"
                        "photo.bm_. The replaced character is kept in the compressed file, so that\n"
                        "expanding restores the name. A file or link of the new name is replaced by\n"
                        "the new file; FILE itself is left as it is.\n"
                        "\n"
                        "  -r, -R      rename as above (required)\n"
                        "  -h, --help  show this text\n"
                        "  --version   show the version\n"
                        "\n"
                        "Exit status: 0 when every FILE was compressed, 1 when one failed, 2 for a\n"
                        "wrong command line.\n";

// Writes "compress: PATH: REASON" to standard error, both converted to UTF-8.
void complain(const QString &path, const QString &reason)
{
    std::fprintf(stderr, "compress: %s: %s\n", qUtf8Printable(path), qUtf8Printable(reason));
}

// Returns why a name cannot be compressed; nullopt only when compressedName() gives a name, which
// compressFile then relies on without checking again.
std::optional<QString> whyNoCompressedName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Rejects "photo" and "photo." alike: there must be a character after the last dot.
    if (dot < 0 || dot == fileName.size() - 1)
        return QStringLiteral("the name has no extension whose last character could be replaced");
    if (fileName.endsWith(QLatin1Char('_')))
        return QStringLiteral("the name already ends in \"_\"");
    if (!tervolo::szdd::compressedName(fileName))
        return QStringLiteral("the last character of the extension is not a letter or digit");
    return std::nullopt;
}

// Compresses one file; false (after saying why) when it could not.
bool compressFile(const QString &path)
{
    // Checks run cheapest first: existence, regular file, usable name and size, before any content
    // is read.
    const QFileInfo source(path);
    if (!source.exists()) {
        complain(path, QStringLiteral("no such file"));
        return false;
    }
    if (!source.isFile()) {
        complain(path, QStringLiteral("not a regular file"));
        return false;
    }
    if (const auto reason = whyNoCompressedName(source.fileName())) {
        complain(path, *reason);
        return false;
    }
    // Size is checked from the file's metadata, so a file too large for the format is refused
    // without being read.
    if (source.size() > tervolo::szdd::MaxExpandedLength) {
        complain(path, QStringLiteral("too large: the format holds files below 4 GiB"));
        return false;
    }
    QString reason;
    const std::optional<QByteArray> content = tervolo::readFileContent(path, &reason);
    if (!content) {
        complain(path, reason);
        return false;
    }
    const auto name = tervolo::szdd::compressedName(source.fileName());
    // The replaced character goes into the header so that expanding can restore the name.
    const auto compressed = tervolo::szdd::compress(*content, name->replacedCharacter);
    // Beside the input as it was named, so that "./photo.bmp" gives "./photo.bm_".
    const QString target = path.left(path.size() - source.fileName().size()) + name->name;
    const tervolo::WriteResult written = tervolo::writeFileAtomically(target, *compressed);
    if (!written.ok) {
        complain(target, written.error);
        return false;
    }
    return true;
}

// Prints the problem and a hint to standard error and gives exit status 2.
int usage(const char *problem)
{
    std::fprintf(stderr, "compress: %s\nTry 'compress --help'.\n", problem);
    return Usage;
}

} // namespace

int main(int argc, char **argv)
{
    bool rename = false;
    QStringList files;
    bool onlyFiles = false;
    // Options may come anywhere before "--"; after it, and for "-" alone or any argument not
    // starting with '-', the argument is a file. Help and version end the run at once, whatever
    // came before.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (onlyFiles || !arg.startsWith('-') || arg == "-") {
            // Decoded with the platform's file name encoding so the path opens as given.
            files.append(QFile::decodeName(arg));
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "-r" || arg == "-R") {
            rename = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(HelpText, stdout);
            return Compressed;
        } else if (arg == "--version") {
            // TERVOLO_VERSION has to be a string literal, as it is joined to the text at compile
            // time.
            std::puts("compress (Tervolo) " TERVOLO_VERSION);
            return Compressed;
        } else {
            return usage("unknown option");
        }
    }
    // Without -r nothing is compressed, even when files are given.
    if (!rename)
        return usage("only -r is supported: the name of each output comes from its input");
    if (files.isEmpty())
        return usage("no file given");
    int status = Compressed;
    // Every file is tried; one failure sets the status but does not stop the loop.
    for (const QString &file : files) {
        if (!compressFile(file))
            status = SomeFailed;
    }
    return status;
}
