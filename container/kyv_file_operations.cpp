/*
 * Creates, decodes and re-keys KYV containers on disk, and decides whether a container's stored
 * password has been given. The decode, rekey and stored-password paths read the file whole with
 * readFileBytes and parse it with kyv::readHeader. passwordGiven compares the stored password with
 * SharedState::CurPassword and asks through the PasswordQuestions object when they differ. Results
 * are written with writeFileAtomically. Passwords pass between QString and container bytes as
 * Windows-1252, and unstorablePasswordMessage catches passwords that would not survive that trip.
 * Failures reach the caller as RuntimeError, except in CreateKyvFile, which catches RuntimeError
 * and bad_alloc, shows them and returns false.
 */
#include "container/kyv_file_operations.h"

#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/safe_file.h"
#include "libs/settings/text_codec.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/file_attributes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

const QString ErrorTitle = QStringLiteral("Error");

void notAContainerToDecode()
{
    MsgBox(QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert."), vbInformation, ErrorTitle);
}

void notAContainerToRekey()
{
    MsgBox(QStringLiteral("This file is not a Tervolo (.kyv) file. You can change password only on KYV file."),
           vbInformation, QStringLiteral("Unable to convert"));
}

// A decoded or created file would replace the very file it comes from, which
// "delete original" would then remove as well.
bool refusedAsItsOwnSource(const QString &destination, const QString &source)
{
    // The string comparison catches identical paths; isSameFile catches different spellings of one
    // file.
    if (destination != source && !isSameFile(destination, source))
        return false;
    MsgBox(QStringLiteral("'") + destination + QStringLiteral("' is the file being converted. Choose another folder."),
           vbInformation, ErrorTitle);
    return true;
}

bool overwriteDeclined(const QString &destination)
{
    if (!FileNames.FileExists(destination))
        return false;
    // The overwrite is declined only when the answer is vbNo.
    return MsgBox(QStringLiteral("Do you want to overwrite '") + destination + QStringLiteral("' ?"), vbYesNo,
                  QStringLiteral("File exists"))
        == vbNo;
}

void writeOrThrow(const QString &target, const QByteArray &content)
{
    // The error number and text from writeFileAtomically become the RuntimeError, so the message
    // gives the system's cause.
    const WriteResult written = writeFileAtomically(target, content);
    if (!written.ok)
        throw RuntimeError(written.number, written.error);
}

QString destinationIn(const QString &folder, const QString &source, const QString &extension)
{
    // The source's bare name with the given extension, placed in the folder; for example source
    // pic.bmp with extension kyv gives pic.kyv in that folder.
    return FileNames.AddSlashWithPath(folder) + FileNames.GetBareFileName(source) + QLatin1Char('.') + extension;
}

} // namespace

PasswordQuestions::~PasswordQuestions() = default;

QByteArray readFileBytes(const QString &path)
try {
    // Non-blocking, so that a pipe named like a container cannot hang the read.
    const int fd = ::open(toNativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw RuntimeError(errorNumberFromErrno(errno));
    QFile file;
    struct stat st {};
    // Anything but a regular file is refused with ErrPathFileAccess. Once QFile has taken the
    // descriptor with AutoCloseHandle it closes it, so the explicit close covers only the failures
    // before that point.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError(ErrPathFileAccess);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(ErrPathFileAccess);
    return bytes;
} catch (const std::bad_alloc &) {
    throw RuntimeError(ErrOutOfMemory);
}

bool isKyvContainer(const QString &path)
{
    try {
        // Any read error counts as not a container.
        return kyv::readHeader(readFileBytes(path)).isContainer();
    } catch (const RuntimeError &) {
        return false;
    }
}

QString passwordCaption(const QString &container)
{
    return QStringLiteral("Password (") + FileNames.GetBareFileName(container) + QLatin1Char('.')
        + FileNames.GetFileExtention(container) + QLatin1Char(')');
}

std::optional<QString> unstorablePasswordMessage(const QString &password)
{
    // Works per code point, so a character outside the Basic Multilingual Plane counts as one
    // position.
    const QList<uint> characters = password.toUcs4();
    QByteArray stored;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t code = characters.at(i);
        const QString character = QString::fromUcs4(&code, 1);
        const QByteArray byte = toWindows1252(character);
        stored += byte;
        const bool inCodePage = fromWindows1252(byte) == character;
        // A character with no Windows-1252 byte fails the round trip.
        // kyv::firstUnstorableCharacter is also asked about the bytes so far, and if it flags the
        // newest one (position i + 1), that character is named by its 1-based position.
        if (!inCodePage || kyv::firstUnstorableCharacter(stored) == int(i) + 1)
            return QStringLiteral("The character '") + character + QStringLiteral("' at position ")
                + QString::number(i + 1)
                + QStringLiteral(" can not be kept in a KYV file password. Use another character.");
    }
    return std::nullopt;
}

bool KyvFileOperations::CreateKyvFile(const QString &source, const QString &folder, const QString &password,
                                      bool deleteSource)
{
    if (!FileNames.FileExists(source)) {
        MsgBox(source + QStringLiteral(" is not a valid file. Make sure the file exists."), vbInformation, ErrorTitle);
        return false;
    }
    try {
        const QByteArray picture = readFileBytes(source);
        const QString extension = FileNames.GetFileExtention(source);
        // The extension goes in as Latin-1 bytes and the password as Windows-1252; kyv::create
        // reports what it cannot store in created.fault.
        const kyv::Created created = kyv::create(picture, extension.toLatin1(), toWindows1252(password));
        switch (created.fault) {
        case kyv::CreateFault::Ok: break;
        case kyv::CreateFault::SourceIsContainer:
            MsgBox(QStringLiteral("Kyv File can't be converted to kyv file"), vbInformation, ErrorTitle);
            return false;
        case kyv::CreateFault::ExtensionNotStorable:
            // The reader takes exactly three characters: anything else would
            // come back under another name.
            MsgBox(QStringLiteral("'") + source
                       + QStringLiteral("' can't be converted to kyv file. Only a file whose extension has three "
                                        "letters or digits can be converted."),
                   vbInformation, ErrorTitle);
            return false;
        // A password that kyv::create cannot store ends in the generic invalid-argument error,
        // which the catch below shows.
        case kyv::CreateFault::PasswordNotStorable: throw RuntimeError(ErrInvalidArgument);
        }
        // The code page conversion would keep a character it lacks as '?'.
        if (unstorablePasswordMessage(password))
            throw RuntimeError(ErrInvalidArgument);
        const QString destination = destinationIn(folder, source, QStringLiteral("kyv"));
        // The own-source check comes first, so the user is never asked whether to overwrite the
        // file being converted.
        if (refusedAsItsOwnSource(destination, source) || overwriteDeclined(destination))
            return false;
        writeOrThrow(destination, created.container);
        // The source is removed only after the container is written; a failed write throws before
        // this point.
        if (deleteSource)
            deleteInput(source);
        MsgBox(QStringLiteral("KYV file '") + destination + QStringLiteral("' is created"), vbInformation,
               QStringLiteral("KYV file created"));
        return true;
    } catch (const RuntimeError &error) {
        MsgBox(error.description(), vbCritical, ErrorTitle);
    } catch (const std::bad_alloc &) {
        MsgBox(errorDescription(ErrOutOfMemory), vbCritical, ErrorTitle);
    }
    return false;
}

QString KyvFileOperations::DecodeKyvFile(const QString &path, bool deleteSource, const QString &folder)
{
    if (!FileNames.FileExists(path))
        return path;
    // Not caught here: a read error reaches the caller as a RuntimeError.
    const QByteArray file = readFileBytes(path);
    const kyv::Header header = kyv::readHeader(file);
    if (!header.isContainer()) {
        notAContainerToDecode();
        return path;
    }
    // The stored password is decoded from Windows-1252 for comparison. If the question does not
    // settle it, decoding stops with ErrRequirePassword.
    if (!passwordGiven(path, fromWindows1252(header.password)))
        throw RuntimeError(ErrRequirePassword);
    QString destination = destinationIn(folder, path, QString::fromLatin1(header.extension));
    if (refusedAsItsOwnSource(destination, path) || overwriteDeclined(destination))
        return QString::fromLatin1(NotOverwrite);
    writeOrThrow(destination, kyv::decodePicture(file, header));
    if (deleteSource)
        deleteInput(path);
    MsgBox(QStringLiteral("Conversion is successfully completed"), vbInformation,
           QStringLiteral("Conversion completed"));
    return destination;
}

std::optional<QByteArray> KyvFileOperations::decodeForViewing(const QString &path)
{
    if (!FileNames.FileExists(path))
        return std::nullopt;
    const QByteArray file = readFileBytes(path);
    const kyv::Header header = kyv::readHeader(file);
    if (!header.isContainer()) {
        notAContainerToDecode();
        return std::nullopt;
    }
    if (!passwordGiven(path, fromWindows1252(header.password)))
        throw RuntimeError(ErrRequirePassword);
    // The decoded picture stays in memory and nothing is written.
    return kyv::decodePicture(file, header);
}

void KyvFileOperations::ChangeKyvPassword(const QString &path)
{
    if (!FileNames.FileExists(path))
        return;
    const QByteArray file = readFileBytes(path);
    const kyv::Header header = kyv::readHeader(file);
    if (!header.isContainer()) {
        notAContainerToRekey();
        return;
    }
    // Unlike decoding, a password that was not given ends the change without an error.
    if (!passwordGiven(path, fromWindows1252(header.password)))
        return;
    const std::optional<QString> newPassword = m_questions.askNewPassword(path);
    if (!newPassword)
        return;
    if (unstorablePasswordMessage(*newPassword))
        throw RuntimeError(ErrInvalidArgument);
    const kyv::Rekeyed rekeyed = kyv::changePassword(file, toWindows1252(*newPassword));
    if (rekeyed.fault != kyv::RekeyFault::Ok)
        throw RuntimeError(ErrInvalidArgument);
    // The container is rewritten in place through an atomic write, so a failed write leaves the
    // old password in force.
    writeOrThrow(path, rekeyed.container);
    // Only now: a container that kept its old password must still open
    // without a question.
    m_shared.CurPassword = *newPassword;
    MsgBox(QStringLiteral("Password changed successfully"), vbInformation, QStringLiteral("Password changed"));
}

std::optional<QString> KyvFileOperations::storedPassword(const QString &path)
{
    // There is no existence check here; a missing file throws from readFileBytes, and
    // MKyvOriginal_Click catches it.
    const kyv::Header header = kyv::readHeader(readFileBytes(path));
    if (!header.isContainer()) {
        notAContainerToDecode();
        return std::nullopt;
    }
    return fromWindows1252(header.password);
}

bool KyvFileOperations::passwordGiven(const QString &path, const QString &stored)
{
    // Asks only when the stored password differs from the one last accepted. The result repeats
    // the comparison after the question, so it is true only if the question left CurPassword equal
    // to the stored password.
    if (stored != m_shared.CurPassword)
        m_questions.askPassword(path, stored);
    return stored == m_shared.CurPassword;
}

// A read-only file is kept, as the old platform refused to delete one.
void KyvFileOperations::deleteInput(const QString &path)
{
    const std::optional<quint32> attributes = fileAttributes(path);
    // A file whose attributes cannot be read counts as not read-only.
    const bool readOnly = attributes && (*attributes & FILE_ATTRIBUTE_READONLY);
    // Both a read-only file and a failed unlink end in the message below, which names the
    // read-only cause when there is one.
    if (!readOnly && ::unlink(toNativeName(path).constData()) == 0)
        return;
    MsgBox(QStringLiteral("Could not delete the ") + (readOnly ? QStringLiteral("ReadOnly ") : QString())
               + QStringLiteral("file '") + path + QLatin1Char('\''),
           vbInformation, ErrorTitle);
}

} // namespace tervolo
