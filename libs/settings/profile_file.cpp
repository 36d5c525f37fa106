/*
 * Reads and writes keys of an INI-style profile file, win.ini in the config folder. Both
 * directions split the bytes into lines, decode each line on its own, and use locate to find the
 * section header, the key and the section's last entry. GetProfileString reads without a lock.
 * WriteProfileString computes the new bytes inside updateFileLocked from what is on disk at that
 * moment. It replaces only the affected line or inserts new ones, keeping the rest byte for byte.
 */
#include "libs/settings/profile_file.h"

#include "libs/settings/folders.h"
#include "libs/settings/locked_update.h"
#include "libs/settings/text_codec.h"

#include <QList>

#include <optional>

namespace tervolo::profile {
namespace {

// Byte offsets into the file; end excludes the carriage return of a CRLF break.
struct Line {
    qsizetype begin = 0; // first byte
    qsizetype end = 0;   // end of the text, before the line break
    qsizetype next = 0;  // first byte of the following line
};

// "a\r\nb" gives {0,1,3} and {3,4,4}. A last line without a break ends at the file's size, and
// empty bytes give no lines.
QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    for (qsizetype begin = 0; begin < bytes.size();) {
        const qsizetype newline = bytes.indexOf('\n', begin);
        const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        qsizetype end = newline < 0 ? bytes.size() : newline;
        if (end > begin && bytes.at(end - 1) == '\r')
            --end;
        lines.append(Line{begin, end, next});
        begin = next;
    }
    return lines;
}

QString lineText(const QByteArray &bytes, const Line &line)
{
    QByteArrayView text(bytes.constData() + line.begin, line.end - line.begin);
    // A UTF-8 byte order mark is stripped only at the very start of the file.
    if (line.begin == 0 && text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // Line by line: a file of an older version (or edited by hand) may hold
    // Windows-1252 lines, and a write adds UTF-8 lines beside them.
    return fromUtf8OrWindows1252(text);
}

// "[ Colors ] x" gives "Colors" because text after the ']' is ignored; "[Colors" is no section.
std::optional<QString> sectionName(const QString &text)
{
    const QString line = text.trimmed();
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (!line.startsWith(QLatin1Char('[')) || close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

struct Entry {
    QString name;
    QString value; // as it stands after the "="
};

std::optional<Entry> keyEntry(const QString &text)
{
    const QString line = text.trimmed();
    // The '=' is searched in the untrimmed text, so "  Beep = yes" gives name "Beep" and value "
    // yes", whose blank storedValue trims later.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // Comments starting with ';' and header lines are never entries.
    if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')) || equals < 0)
        return std::nullopt;
    return Entry{text.left(equals).trimmed(), text.mid(equals + 1)};
}

struct Location {
    int section = -1;   // the section's header line
    int key = -1;       // the key's line
    int lastEntry = -1; // the section's last key line, or its header
};

Location locate(const QByteArray &bytes, const QList<Line> &lines, const QString &section, const QString &key)
{
    Location where;
    // Lines before the matching section are skipped. The first header after it ends the search, so
    // only the first section of that name counts.
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = lineText(bytes, lines.at(i));
        if (const auto name = sectionName(text)) {
            if (where.section >= 0)
                break;
            if (name->compare(section, Qt::CaseInsensitive) == 0)
                where.section = where.lastEntry = i;
        } else if (where.section >= 0) {
            if (const auto entry = keyEntry(text)) {
                where.lastEntry = i;
                // When a key is listed twice, the first one wins.
                if (where.key < 0 && entry->name.compare(key, Qt::CaseInsensitive) == 0)
                    where.key = i;
            }
        }
    }
    return where;
}

QString storedValue(const QString &raw)
{
    QString value = raw.trimmed();
    // Quotes are removed only when the same kind closes the value: "abc" or 'abc' gives abc, while
    // 'abc" stays as it is.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString fitBuffer(const QString &text, int bufferSize)
{
    // bufferSize counts a terminator: 5 yields at most 4 characters, and 1 or less yields an empty
    // string.
    if (bufferSize <= 1)
        return {};
    QString cut = text.left(bufferSize - 1);
    // Never hand out half of a surrogate pair.
    if (cut.size() < text.size() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QByteArray lineBreakOf(const QByteArray &bytes)
{
    const qsizetype newline = bytes.indexOf('\n');
    // The file's first line break decides the style; a file without any break gets a bare LF.
    return newline > 0 && bytes.at(newline - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray withEntry(const QByteArray &bytes, const QString &section, const QString &key, const QString &value)
{
    const QList<Line> lines = splitLines(bytes);
    const Location where = locate(bytes, lines, section, key);
    const QByteArray lineBreak = lineBreakOf(bytes);
    QByteArray out = bytes;
    // An existing key keeps its name as written in the file and keeps its own line break; only the
    // text of that line is replaced.
    if (where.key >= 0) {
        const Line &line = lines.at(where.key);
        const QString name = keyEntry(lineText(bytes, line))->name;
        return out.replace(line.begin, line.end - line.begin, (name + QLatin1Char('=') + value).toUtf8());
    }
    const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8();
    if (where.section >= 0) {
        const Line &after = lines.at(where.lastEntry);
        // Traced: "[A]\nx=1" with key y has lastEntry at "x=1", whose last byte is '1', so a break
        // goes before the entry, giving "[A]\nx=1\ny=2". When that line does end with a break, the
        // entry and a break go after it.
        const bool broken = bytes.at(after.next - 1) == '\n';
        return out.insert(after.next, broken ? entry + lineBreak : lineBreak + entry);
    }
    // A missing section is appended at the end, after a break if the file's last line lacks one.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += lineBreak;
    return out + (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + lineBreak + entry + lineBreak;
}

bool hasLineBreak(const QString &text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

bool isWritable(const QString &section, const QString &key, const QString &value)
{
    // Each refusal keeps the file parseable. A ']' in the section would end its header early, and
    // an '=' in the key would split it. A leading '[' or ';' would read as a header or comment,
    // and a line break would start a new line.
    return !section.isEmpty() && !key.isEmpty() && !section.contains(QLatin1Char(']'))
        && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'))
        && !hasLineBreak(section) && !hasLineBreak(key) && !hasLineBreak(value);
}

} // namespace

QString profileFilePath() { return configFolder() + QStringLiteral("/win.ini"); }

// A missing or unreadable file has no bytes, so the default is returned. Section and key are
// compared trimmed.
QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize)
{
    const FileContent file = readWholeFile(profileFilePath());
    const QList<Line> lines = splitLines(file.bytes);
    const Location where = locate(file.bytes, lines, section.trimmed(), key.trimmed());
    if (where.key < 0)
        return fitBuffer(defaultValue, bufferSize);
    return fitBuffer(storedValue(keyEntry(lineText(file.bytes, lines.at(where.key)))->value), bufferSize);
}

bool WriteProfileString(const QString &section, const QString &key, const QString &value)
{
    const QString name = section.trimmed();
    const QString entry = key.trimmed();
    if (!isWritable(name, entry, value))
        return false;
    const UpdateStatus status = updateFileLocked(profileFilePath(), [&](const FileContent &current) {
        const QByteArray updated = withEntry(current.bytes, name, entry, value);
        // Unchanged bytes mean no write at all, and nothing is set aside.
        return FileChange{updated != current.bytes, updated, false};
    });
    // Done also covers the case where the value was already there.
    return status == UpdateStatus::Done;
}

} // namespace tervolo::profile
