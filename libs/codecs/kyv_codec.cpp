/*
 * Builds and reads KYV containers over plain byte views. readHeader checks a file field by field
 * and decodes its password, and decodePicture then undoes the rotation that storePicture applied.
 * create and changePassword both start from withHeader, which writes the length byte, signature,
 * extension and encoded password and leaves the body uninitialized. create fills that body with
 * storePicture, while changePassword copies the stored bytes unchanged. Both check the password
 * with firstUnstorableCharacter before withHeader, so every encoded byte and the length byte fit
 * in 0..255.
 */
#include "libs/codecs/kyv_codec.h"

#include <cstring>

namespace tervolo::kyv {
namespace {

constexpr char Signature[] = "kyv";

// Byte 0 is the header length, so the signature sits at offsets 1..3; readHeader tests the 7-byte
// minimum before this.
bool hasSignature(QByteArrayView file) { return file.size() >= 4 && std::memcmp(file.data() + 1, Signature, 3) == 0; }

// memcpy with a count of 0 still wants valid pointers; empty views may have none.
void copyBytes(char *to, const char *from, qsizetype count)
{
    if (count > 0)
        std::memcpy(to, from, size_t(count));
}

bool isAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

QByteArray encodePassword(QByteArrayView password)
{
    QByteArray stored(password.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < password.size(); ++i)
        stored[i] = char(quint8(password[i]) + PasswordShift + int(i) + 1);
    return stored;
}

// Writes the rotated or plain picture behind an already written header.
void storePicture(char *out, QByteArrayView picture)
{
    if (picture.size() <= RotationLength) {
        copyBytes(out, picture.data(), picture.size());
        return;
    }
    // A 200-byte picture has tail 72: bytes 128..199 are written first, then bytes 0..127 from
    // offset 72.
    const qsizetype tail = picture.size() - RotationLength;
    copyBytes(out, picture.data() + RotationLength, tail);
    copyBytes(out + tail, picture.data(), RotationLength);
}

QByteArray withHeader(QByteArrayView extension, QByteArrayView password, qsizetype bodySize)
{
    QByteArray file(FixedHeaderLength + password.size() + bodySize, Qt::Uninitialized);
    // Fits in one byte because the password has at most 248 characters: 7 + 248 = 255.
    file[0] = char(FixedHeaderLength + password.size());
    std::memcpy(file.data() + 1, Signature, 3);
    // Reads exactly three bytes; both callers pass an extension that isStorableExtension accepted.
    std::memcpy(file.data() + 4, extension.data(), 3);
    const QByteArray stored = encodePassword(password);
    copyBytes(file.data() + FixedHeaderLength, stored.constData(), stored.size());
    return file;
}

} // namespace

Header readHeader(QByteArrayView file)
{
    Header header;
    if (file.size() < FixedHeaderLength) {
        header.fault = HeaderFault::TooShort;
        return header;
    }
    if (!hasSignature(file)) {
        header.fault = HeaderFault::NoSignature;
        return header;
    }
    // Read unsigned, so the length is 0..255 and never negative.
    const qsizetype length = quint8(file[0]);
    if (length < FixedHeaderLength || length > file.size()) {
        header.fault = HeaderFault::BadHeaderLength;
        return header;
    }
    QByteArray password(length - FixedHeaderLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < password.size(); ++i) {
        // 73 stored at i = 0 gives 73 - 7 - 1 = 65. A stored byte is at most 255, so only the
        // lower bound needs a check.
        const int code = quint8(file[FixedHeaderLength + i]) - PasswordShift - int(i) - 1;
        if (code < 0) {
            header.fault = HeaderFault::PasswordBelowZero;
            return header;
        }
        password[i] = char(code);
    }
    // The extension is checked only after the password, so a file with both faults reports
    // PasswordBelowZero.
    const QByteArrayView extension = file.sliced(4, 3);
    if (!isStorableExtension(extension)) {
        header.fault = HeaderFault::ExtensionNotAlphanumeric;
        return header;
    }
    header.length = length;
    header.extension = extension.toByteArray();
    header.password = password;
    return header;
}

QByteArray decodePicture(QByteArrayView file, const Header &header)
{
    Q_ASSERT(header.isContainer());
    // There is no length field, so everything from H to the end is the stored picture.
    const QByteArrayView stored = file.sliced(header.length);
    QByteArray picture(stored.size(), Qt::Uninitialized);
    if (stored.size() <= RotationLength) {
        copyBytes(picture.data(), stored.data(), stored.size());
        return picture;
    }
    // With 200 stored bytes, front is 72: the last 128 stored bytes become the picture's start and
    // the first 72 follow them, which reverses storePicture.
    const qsizetype front = stored.size() - RotationLength;
    copyBytes(picture.data(), stored.data() + front, RotationLength);
    copyBytes(picture.data() + RotationLength, stored.data(), front);
    return picture;
}

QString originalFileName(const QString &containerBaseName, const Header &header)
{
    return containerBaseName + QLatin1Char('.') + QString::fromLatin1(header.extension);
}

std::optional<int> firstUnstorableCharacter(QByteArrayView password)
{
    // Only the first 248 characters are checked. For example, code 250 at position 1 gives 250 + 7
    // + 1 = 258, so position 1 is reported.
    for (qsizetype i = 0; i < password.size() && i < MaxPasswordLength; ++i) {
        const int position = int(i) + 1;
        if (quint8(password[i]) + PasswordShift + position > 255)
            return position;
    }
    if (password.size() > MaxPasswordLength)
        return MaxPasswordLength + 1;
    return std::nullopt;
}

bool isStorableExtension(QByteArrayView extension)
{
    if (extension.size() != 3)
        return false;
    for (const char c : extension) {
        if (!isAsciiAlphanumeric(c))
            return false;
    }
    return true;
}

Created create(QByteArrayView picture, QByteArrayView extension, QByteArrayView password)
{
    // Checked first, so a source that is already a container reports SourceIsContainer even when
    // its extension or password would also fail.
    if (hasSignature(picture))
        return {CreateFault::SourceIsContainer, {}};
    if (!isStorableExtension(extension))
        return {CreateFault::ExtensionNotStorable, {}};
    if (firstUnstorableCharacter(password))
        return {CreateFault::PasswordNotStorable, {}};
    QByteArray file = withHeader(extension, password, picture.size());
    storePicture(file.data() + FixedHeaderLength + password.size(), picture);
    return {CreateFault::Ok, file};
}

Rekeyed changePassword(QByteArrayView file, QByteArrayView newPassword)
{
    const Header header = readHeader(file);
    if (!header.isContainer())
        return {RekeyFault::NotAContainer, {}};
    if (firstUnstorableCharacter(newPassword))
        return {RekeyFault::PasswordNotStorable, {}};
    // The rotation depends only on the picture, so the stored bytes move to the new header
    // unchanged and decode as before.
    const QByteArrayView stored = file.sliced(header.length);
    QByteArray rekeyed = withHeader(header.extension, newPassword, stored.size());
    copyBytes(rekeyed.data() + FixedHeaderLength + newPassword.size(), stored.data(), stored.size());
    return {RekeyFault::Ok, rekeyed};
}

} // namespace tervolo::kyv
