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

// Why a file is no container. The operations report every fault alike and
// before any password question: decoding with "This file is not a Tervolo
// (.kyv) file. Unable to convert." (title "Error"), changing the password with
// "This file is not a Tervolo (.kyv) file. You can change password only on KYV
// file." (title "Unable to convert"); viewing loads such a file as it is.
enum class HeaderFault {
    Ok,
    TooShort,                 // fewer than 7 bytes
    NoSignature,              // bytes 1..3 are not "kyv"
    BadHeaderLength,          // H below 7 or past the end of the file
    PasswordBelowZero,        // a password byte decodes to a code below 0
    ExtensionNotAlphanumeric, // would not be a safe part of the decoded file's name
};

struct Header {
    HeaderFault fault = HeaderFault::Ok;
    qsizetype length = 0; // H: where the stored picture starts
    QByteArray extension; // three ASCII letters or digits
    QByteArray password;  // decoded, Windows-1252

    bool isContainer() const { return fault == HeaderFault::Ok; }
};

// Reads and validates the header. Only a valid one has a password to compare
// with the one last accepted, and to ask for when they differ.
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
    Ok,
    SourceIsContainer,    // "Kyv File can't be converted to kyv file" (title "Error")
    ExtensionNotStorable, // not three letters or digits; the reader would misread it
    PasswordNotStorable,  // a byte would pass 255: the invalid-argument error (5)
};

struct Created {
    CreateFault fault = CreateFault::Ok;
    QByteArray container; // the whole file to write when fault is Ok
};

// The container for a picture file's bytes, its extension (without the dot)
// and a password.
Created create(QByteArrayView picture, QByteArrayView extension, QByteArrayView password);

enum class RekeyFault {
    Ok,
    NotAContainer,       // see HeaderFault
    PasswordNotStorable, // as CreateFault::PasswordNotStorable
};

struct Rekeyed {
    RekeyFault fault = RekeyFault::Ok;
    QByteArray container; // the new whole file: new header, stored picture as it was
};

// A new header with another password in front of the picture bytes as they
// are stored; a shorter password gives a shorter file.
Rekeyed changePassword(QByteArrayView file, QByteArrayView newPassword);

} // namespace tervolo::kyv
