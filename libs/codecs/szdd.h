#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// SZDD, the old platform's LZ-compressed file (`photo.bm_`):
//   0..7   53 5A 44 44 88 F0 27 33
//   8      mode 'A'
//   9      the character that "_" replaced in the name, or 0
//   10..13 expanded length, 32-bit little-endian
//   14..   LZSS over a 4096-byte window filled with blanks, writing from
//          4096 - 16; each control byte, least significant bit first, says
//          1 = one literal byte, 0 = a match of two bytes: 12-bit absolute
//          window position (low byte, then the high nibble of the second
//          byte) and length = low nibble + 3.
namespace tervolo::szdd {

inline constexpr char Signature[8] = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), 0x27, 0x33};
inline constexpr qsizetype HeaderSize = 14;
inline constexpr char ModeA = 'A';
inline constexpr qint64 MaxExpandedLength = 0xFFFFFFFFLL;

// The result codes of the old LZ expansion interface, so that the window can
// show its texts for them. Expansion itself gives only Ok, ReadError,
// OutOfMemory and UnknownAlgorithm; the file handling around it adds the rest.
enum class LzError : int {
    Ok = 0,
    BadInputHandle = -1,  // the source cannot be opened
    BadOutputHandle = -2, // the destination cannot be created
    ReadError = -3,       // the source cannot be read, or its stream ends early
    WriteError = -4,      // the destination cannot be written
    OutOfMemory = -5,
    MemoryLock = -6,
    BadValue = -7,
    UnknownAlgorithm = -8, // an SZDD header whose mode byte is not 'A'
};

struct Header {
    char mode = 0;
    char replacedCharacter = 0; // as stored, not yet checked
    quint32 expandedLength = 0;
};

// True when the bytes start with the SZDD signature.
bool hasSignature(QByteArrayView file);
// The header when the file starts with the signature and holds all 14 bytes.
std::optional<Header> readHeader(QByteArrayView file);

struct Expanded {
    LzError error = LzError::Ok;
    QByteArray bytes; // the expanded content when error is Ok
};

// Expands a whole file the way the old LZ copy did: a file without the
// signature is copied unchanged; compressed content stops at the declared
// length, and whatever follows it is ignored. A stream that ends before the
// declared length, or a header cut short, is ReadError rather than a short
// file. Success is the error Ok, also with no bytes: an empty file, or one
// that declares 0 bytes, expands to an empty one.
Expanded expand(QByteArrayView file);

// Compresses a whole file; replacedCharacter goes into the header unchecked
// (szdd_names.h finds it for a name). Content longer than
// MaxExpandedLength cannot be described by the header: nullopt.
std::optional<QByteArray> compress(QByteArrayView content, char replacedCharacter);

} // namespace tervolo::szdd
