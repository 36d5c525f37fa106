#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The KYV container: a picture file behind a password, with the picture's
// three-character extension. Layout (offsets from 0):
//   0      H = 7 + L, the header length (L = password length, 0 to 248)
//   1..3   "kyv"
//   4..6   the picture's extension, letter case as in its file name
//   7..H-1 password byte j (j = 1..L) = character code + PasswordShift + j
//   H..    the picture, its first RotationLength bytes moved to its end when
//          it is longer than RotationLength, else unchanged
// There is no checksum and no length field: the picture runs to the end.
//
// Everything here works on bytes. Passwords and extensions are Windows-1252
// text; the caller converts (and refuses characters the code page lacks, as
// the conversion would otherwise turn them into '?'). Hiding, not encryption:
// anyone who knows the layout reads the picture without the password.
namespace tervolo::kyv {

inline constexpr int PasswordShift = 7;
inline constexpr qsizetype RotationLength = 128;
inline constexpr int FixedHeaderLength = 7;
inline constexpr int MaxPasswordLength = 255 - FixedHeaderLength;

// Why a file is no container. Every fault is reported by the operations as
// "not a container" (decoding: "This file is not a Tervolo (.kyv) file. Unable
// to convert."; changing the password: "... You can change password only on KYV
// file."), before any password question.
enum class HeaderFault {
    None,
    TooShort,             // fewer than 7 bytes
    NoSignature,          // bytes 1..3 are not "kyv"
    BadHeaderLength,      // H below 7 or past the end of the file
    PasswordBelowZero,    // a password byte decodes to a code below 0
    ExtensionNotAlphanumeric, // the stored extension would not be a safe file-name part
};

struct Header {
    HeaderFault fault = HeaderFault::None;
    qsizetype length = 0;    // H: where the stored picture starts
    QByteArray extension;    // three ASCII letters or digits
    QByteArray password;     // decoded, Windows-1252

    bool isContainer() const { return fault == HeaderFault::None; }
};

// Reads and validates the header; the password is what the viewer compares
// with the last accepted one before asking.
Header readHeader(QByteArrayView file);

// The picture's own bytes, rotation undone. The header must be valid.
QByteArray decodePicture(QByteArrayView file, const Header &header);

// The name a decoded picture takes: the container's base name, a dot and the
// stored extension.
QString originalFileName(const QString &containerBaseName, const Header &header);

// The first password character (1-based position) whose stored byte would
// pass 255, or nullopt when every character can be stored. A password longer
// than MaxPasswordLength reports position MaxPasswordLength + 1.
std::optional<int> firstUnstorableCharacter(QByteArrayView password);

// An extension the container can carry: exactly three ASCII letters or digits.
bool isStorableExtension(QByteArrayView extension);

enum class CreateFault {
    None,
    SourceIsContainer,    // "Kyv File can't be converted to kyv file"
    ExtensionNotStorable, // not three letters or digits: refused with a clear message
    PasswordNotStorable,  // a character passes 255 or the password is too long
};

struct Created {
    CreateFault fault = CreateFault::None;
    QByteArray container; // the whole file to write when fault is None
};

// The container for a picture file's bytes, its extension (without the dot)
// and a password.
Created create(QByteArrayView picture, QByteArrayView extension, QByteArrayView password);

enum class RekeyFault {
    None,
    NotAContainer,       // see HeaderFault; the file stays as it is
    PasswordNotStorable, // the new password cannot be stored
};

struct Rekeyed {
    RekeyFault fault = RekeyFault::None;
    QByteArray container; // the new whole file: new header, stored picture as it was
};

// A new header with another password in front of the picture bytes as they
// are stored; a shorter password gives a shorter file.
Rekeyed changePassword(QByteArrayView file, QByteArrayView newPassword);

} // namespace tervolo::kyv
