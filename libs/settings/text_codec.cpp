/*
 * Converts between bytes and text in two ways: Windows-1252, byte for byte through a 32-entry
 * table, for file-format text, with strict UTF-8 tried first for stored strings; and a lossless
 * UTF-8 mapping for file names, where each byte outside valid UTF-8 is kept as U+DC00 plus its
 * value. toNativeName, hasForeignBytes and displayedName all find those kept bytes through
 * foreignByteAt.
 */
#include "libs/settings/text_codec.h"

#include <QStringDecoder>

#include <array>

namespace tervolo {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // A character from 0x80 to 0x9F, or above 0xFF, is found by a linear search of the table; its
    // byte is 0x80 plus its place there, and a character that is not there becomes '?'.
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

constexpr char16_t ForeignByteBase = 0xDC00;

// A low surrogate after a high one is half of a character, not a byte.
bool foreignByteAt(const QString &name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    // Bytes below 0x80 are always valid sequences of their own, so only 0x80 to 0xFF can be
    // foreign, which gives U+DC80 to U+DCFF; a low surrogate of a decoded character beyond U+FFFF
    // can fall in that range too.
    return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the
// bytes there start none: overlong forms, surrogates and values past U+10FFFF
// are no valid UTF-8.
qsizetype validSequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // For example, 0xE0 needs a second byte of at least 0xA0, which rules out overlong
        // three-byte forms, and 0xED allows at most 0x9F, which rules out the surrogates.
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes counts as invalid, so its first byte becomes
    // foreign.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b)));
    }
    return text;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(encodeOne(c.unicode()));
    return bytes;
}

std::optional<QString> fromStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // The round trip turns away any bytes that the decoder accepted but would not give back; with
    // ConvertInitialBom a leading byte order mark stays in the text as U+FEFF and so passes the
    // comparison.
    if (decoder.hasError() || text.toUtf8() != bytes.toByteArray())
        return std::nullopt;
    return text;
}

QString fromUtf8OrWindows1252(QByteArrayView bytes)
{
    if (auto text = fromStrictUtf8(bytes))
        return *std::move(text);
    return fromWindows1252(bytes.toByteArray());
}

QString fromNativeName(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    text.clear();
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = validSequence(bytes, at);
        if (length == 0) {
            // Example: "a\xFFb" becomes a, U+DCFF, b; toNativeName subtracts 0xDC00 and gets 0xFF
            // back.
            text.append(QChar(char16_t(ForeignByteBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
        } else {
            text.append(QString::fromUtf8(bytes.sliced(at, length)));
            at += length;
        }
    }
    return text;
}

QByteArray toNativeName(const QString &name)
{
    if (!hasForeignBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!foreignByteAt(name, i))
            continue;
        // The plain run before each foreign byte is encoded as UTF-8, and then the foreign byte is
        // written as the single byte it stands for.
        bytes.append(QStringView(name).sliced(plainFrom, i - plainFrom).toUtf8());
        bytes.append(char(name.at(i).unicode() - ForeignByteBase));
        plainFrom = i + 1;
    }
    bytes.append(QStringView(name).sliced(plainFrom).toUtf8());
    return bytes;
}

bool hasForeignBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (foreignByteAt(name, i))
            return true;
    }
    return false;
}

QString displayedName(const QString &name)
{
    if (!hasForeignBytes(name))
        return name;
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (foreignByteAt(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace tervolo
