/*
 * Turns a hive into the text of one root's registry file and back. Serializing writes the
 * signature line, then walks the key tree depth-first, giving a section to each key that needs one
 * and a line to each value in quoted, dword or hex form. Parsing decodes the bytes as strict UTF-8
 * and requires the signature as the first meaningful line. Each section line then creates or
 * selects its key, and the value lines after it are stored in that key through ValueIndex. A
 * single malformed line makes the whole file unreadable.
 */
#include "libs/settings/registry_format.h"

#include "libs/settings/registry_types.h"
#include "libs/settings/text_codec.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace tervolo::registry {
namespace {

// Compared against the first line that is neither blank nor a ";" comment, after trimming.
const QLatin1String Signature("Tervolo Registry Version 1");

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || isControl(c)) {
            out += QString::asprintf("\\u%04x", unsigned(c.unicode()));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The text of a REG_SZ when its bytes come back unchanged from the quoted form.
std::optional<QString> plainText(const QByteArray &data)
{
    // The only NUL must be the last byte: "ab\0" passes, but "ab", "a\0b\0" and an empty value do
    // not.
    if (data.isEmpty() || data.indexOf('\0') != data.size() - 1)
        return std::nullopt;
    auto text = fromStrictUtf8(QByteArrayView(data).chopped(1));
    if (!text || std::any_of(text->cbegin(), text->cend(), isControl))
        return std::nullopt;
    return text;
}

// The 4 little-endian bytes 0a,00,00,00 of a REG_DWORD become dword:0000000a. A DWORD of any other
// length, a REG_BINARY and every other type keep their raw bytes as comma-separated hex, with
// hex(N) naming the type unless it is REG_BINARY.
QString dataText(const Value &value)
{
    if (value.type == REG_SZ) {
        if (const auto text = plainText(value.data))
            return quoted(*text);
    }
    if (value.type == REG_DWORD && value.data.size() == 4)
        return QString::asprintf("dword:%08x", qFromLittleEndian<quint32>(value.data.constData()));
    const QString bytes = QString::fromLatin1(value.data.toHex(','));
    if (value.type == REG_BINARY)
        return QStringLiteral("hex:") + bytes;
    return QString::asprintf("hex(%x):", unsigned(value.type)) + bytes;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number of 1 to maxDigits hexadecimal digits, or nullopt.
std::optional<quint32> parseHexNumber(QStringView digits, qsizetype maxDigits)
{
    // Callers allow at most 8 digits, so the result fits in 32 bits; "0a" gives 10, while "" and
    // "1g" give nullopt.
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    quint32 number = 0;
    for (const QChar c : digits) {
        const int v = hexValue(c);
        if (v < 0)
            return std::nullopt;
        number = number * 16 + quint32(v);
    }
    return number;
}

std::optional<QString> readQuoted(QStringView line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        c = line[pos];
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out += c;
        } else if (c == QLatin1Char('u')) {
            const auto code = parseHexNumber(line.mid(pos + 1, 4), 4);
            if (!code || pos + 4 >= line.size())
                return std::nullopt;
            out += QChar(char16_t(*code));
            pos += 4;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> parseHexBytes(QStringView text)
{
    QByteArray bytes;
    // An all-blank list is a zero-length value. Each part must be exactly two hex digits after
    // trimming: " 01, ff" gives two bytes, while "1" or "001" fails.
    if (text.trimmed().isEmpty())
        return bytes;
    for (const QStringView part : text.split(QLatin1Char(','))) {
        const auto byte = parseHexNumber(part.trimmed(), 2);
        if (!byte || part.trimmed().size() != 2)
            return std::nullopt;
        bytes.append(char(*byte));
    }
    return bytes;
}

bool parseData(QStringView text, Value &value)
{
    // Quoted text must end the line; it is stored as UTF-8 plus a NUL, the form plainText accepts
    // again.
    if (text.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        const auto body = readQuoted(text, pos);
        if (!body || pos != text.size())
            return false;
        value.type = REG_SZ;
        value.data = body->toUtf8() + '\0';
        return true;
    }
    std::optional<QByteArray> bytes;
    if (text.startsWith(QLatin1String("dword:"))) {
        // One to eight digits, so "dword:a" also reads as 10.
        const auto number = parseHexNumber(text.mid(6), 8);
        if (!number)
            return false;
        value.type = REG_DWORD;
        value.data = QByteArray(4, '\0');
        qToLittleEndian(*number, value.data.data());
        return true;
    }
    if (text.startsWith(QLatin1String("hex:"))) {
        value.type = REG_BINARY;
        bytes = parseHexBytes(text.mid(4));
    } else if (text.startsWith(QLatin1String("hex("))) {
        // close > 4 requires at least one digit between "hex(" and "):".
        const qsizetype close = text.indexOf(QLatin1String("):"));
        const auto type = close > 4 ? parseHexNumber(text.mid(4, close - 4), 8) : std::nullopt;
        if (!type)
            return false;
        value.type = *type;
        bytes = parseHexBytes(text.mid(close + 2));
    }
    // bytes is still unset here when no known prefix matched, which fails the line.
    if (!bytes)
        return false;
    value.data = *bytes;
    return true;
}

std::optional<Value> parseValueLine(QStringView line)
{
    Value value;
    qsizetype pos = 0;
    // "@" names the default value (the empty name); otherwise the name must be quoted. The "="
    // must follow directly, with no blanks.
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        const auto name = readQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.name = *name;
    }
    if (pos >= line.size() || line[pos] != QLatin1Char('=') || !parseData(line.mid(pos + 1), value))
        return std::nullopt;
    return value;
}

// The key of a section line, or nullptr when it names no key of this root.
Key *sectionKey(QStringView line, const QString &rootName, Hive &hive)
{
    if (!line.endsWith(QLatin1Char(']')))
        return nullptr;
    const QStringView path = line.mid(1, line.size() - 2);
    QStringView below;
    // The section must be the root itself or a path below it, compared without regard to case; for
    // the root itself, below stays empty and the root key is returned.
    if (path.compare(rootName, Qt::CaseInsensitive) != 0) {
        if (!path.startsWith(rootName + QLatin1Char('\\'), Qt::CaseInsensitive))
            return nullptr;
        below = path.mid(rootName.size() + 1);
    }
    const KeyPath split = splitKeyPath(below.toString());
    if (split.error != ERROR_SUCCESS)
        return nullptr;
    // Missing keys on the path are created, which is how implied keys come back on reading.
    return &ensureKey(hive.root(), split.components);
}

// Values of the keys read so far by folded name, so that a file of many
// values reads in time proportional to its length.
class ValueIndex {
public:
    // A repeated name within a key replaces the earlier value's type and data but keeps its
    // position and spelling, as Key::setValue would, found by hash rather than by a scan.
    void set(Key &key, Value value)
    {
        QHash<QString, qsizetype> &positions = m_positions[&key];
        const QString folded = foldName(value.name);
        const auto it = positions.constFind(folded);
        if (it == positions.cend()) {
            positions.insert(folded, key.values.size());
            key.values.append(std::move(value));
        } else {
            Value &stored = key.values[*it];
            stored.type = value.type;
            stored.data = std::move(value.data);
        }
    }

private:
    QHash<const Key *, QHash<QString, qsizetype>> m_positions;
};

// Keys with values, and keys with neither values nor subkeys, get a section
// of their own; any other key is implied by the sections of its subkeys, so
// that a deep path is written once and not once for every key on the way.
void appendKey(const Key &key, QString &path, const QString &rootName, QString &out)
{
    // With a value only on A\B\C, only [Root\A\B\C] is written and A and B are implied; an empty
    // leaf key D still gets [Root\D] so it survives a reload. The root gets a section only when it
    // has values.
    const bool implied = key.values.isEmpty() && (path.isEmpty() || !key.subkeys.empty());
    if (!implied) {
        out += QLatin1String("\n[") + rootName;
        if (!path.isEmpty())
            out += QLatin1Char('\\') + path;
        out += QLatin1String("]\n");
        for (const Value &value : key.values) {
            out += value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
            out += QLatin1Char('=') + dataText(value) + QLatin1Char('\n');
        }
    }
    // path is one buffer shared by the whole recursion: each child's stored name is appended and
    // then cut off again after its subtree.
    for (const auto &[folded, subkey] : key.subkeys) {
        const qsizetype length = path.size();
        if (!path.isEmpty())
            path += QLatin1Char('\\');
        path += subkey->name;
        appendKey(*subkey, path, rootName, out);
        path.truncate(length);
    }
}

} // namespace

QByteArray serializeHive(const Hive &hive, const QString &rootName)
{
    QString out = Signature + QLatin1Char('\n');
    QString path;
    appendKey(hive.root(), path, rootName, out);
    return out.toUtf8();
}

std::optional<Hive> parseHive(const QByteArray &bytes, const QString &rootName)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // A decoding error means a corrupt file; no Windows-1252 fallback is tried here.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    Hive hive;
    ValueIndex index;
    bool signed_ = false;
    Key *current = nullptr;
    // Lines are trimmed, so "\r\n" line ends and indentation are accepted. A file with no
    // meaningful line never checks the signature and reads as an empty hive.
    for (const QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!signed_) {
            if (line != Signature)
                return std::nullopt;
            signed_ = true;
        } else if (line.startsWith(QLatin1Char('['))) {
            current = sectionKey(line, rootName, hive);
            if (!current)
                return std::nullopt;
        } else {
            // A value line before any section fails the file.
            auto value = current ? parseValueLine(line) : std::nullopt;
            if (!value)
                return std::nullopt;
            index.set(*current, *std::move(value));
        }
    }
    return hive;
}

} // namespace tervolo::registry
