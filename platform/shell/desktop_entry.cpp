/*
 * Reads the [Desktop Entry] group of a key file into a map of raw values, and resolves the string
 * escapes only when a value is asked for. value(), localeValue() and list() all read that one map,
 * and list() builds on value(). The writing side is the reverse: quoteExecArgument() makes one
 * Exec argument, and escapeDesktopString() must then be applied to the whole value before it goes
 * into a file.
 */
#include "platform/shell/desktop_entry.h"

#include <QFile>

namespace tervolo {
namespace {

const QString desktopEntryGroup = QStringLiteral("[Desktop Entry]");

QString unescapeDesktopString(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A lone backslash at the very end has nothing to escape, so it is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            text.append(c);
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's': text.append(QLatin1Char(' ')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        // Example: "a\sb" becomes "a b", while "x\;y" stays "x\;y" so that list() can still tell
        // the escaped semicolon from a separator.
        default:
            // Exec's own quoting (\" \$ \`) and list separators (\;) are
            // resolved by their readers, so they pass through untouched.
            text.append(c);
            text.append(next);
        }
    }
    return text;
}

} // namespace

DesktopEntry DesktopEntry::parse(const QByteArray &bytes)
{
    DesktopEntry entry;
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Every group header switches the state, so keys of any later group, such as a desktop
        // action, are ignored.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == desktopEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line outside the group is skipped, as is one with no "=" or with nothing before it.
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // A repeated key is invalid; the first one counts.
        if (!entry.m_values.contains(key))
            entry.m_values.insert(key, line.mid(equals + 1).trimmed());
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The header text must appear in the bytes. A file without it gives nullopt instead of an
    // empty entry.
    if (!bytes.contains(desktopEntryGroup.toLatin1()))
        return std::nullopt;
    return parse(bytes);
}

QString DesktopEntry::value(const QString &key) const { return unescapeDesktopString(m_values.value(key)); }

QString DesktopEntry::localeValue(const QString &key, const QString &localeName) const
{
    // For "de_DE", Name[de_DE] is tried first, then Name[de]. For "de" both tries use "de". An
    // empty locale skips both tries and gives the plain key.
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    for (const QString &suffix : {localeName, language}) {
        const QString localized = key + QLatin1Char('[') + suffix + QLatin1Char(']');
        if (!suffix.isEmpty() && m_values.contains(localized))
            return unescapeDesktopString(m_values.value(localized));
    }
    return value(key);
}

QStringList DesktopEntry::list(const QString &key) const
{
    QStringList items;
    QString item;
    // The string escapes are resolved first, and "\;" survives them. Example: "a;;b\;c;" gives
    // ["a", "b;c"], because empty items are dropped.
    const QString raw = value(key);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('\\') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char(';')) {
            item.append(QLatin1Char(';'));
            ++i;
        } else if (raw.at(i) == QLatin1Char(';')) {
            if (!item.isEmpty())
                items.append(item);
            item.clear();
        } else {
            item.append(raw.at(i));
        }
    }
    if (!item.isEmpty())
        items.append(item);
    return items;
}

QString escapeDesktopString(const QString &value)
{
    QString text;
    text.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\': text.append(QLatin1String("\\\\")); break;
        case '\n': text.append(QLatin1String("\\n")); break;
        case '\t': text.append(QLatin1String("\\t")); break;
        case '\r': text.append(QLatin1String("\\r")); break;
        // parse() trims every value, so " a b " must be written as "\sa b\s" to read back
        // unchanged.
        case ' ':
            // Blanks at either end would be trimmed away by every reader.
            text.append(i == 0 || i + 1 == value.size() ? QStringLiteral("\\s") : QStringLiteral(" "));
            break;
        default: text.append(c);
        }
    }
    return text;
}

// The characters that are special inside a quoted argument get a backslash, and each "%" is
// doubled so that it is not read as a field code. Example: /x/50%$ becomes "/x/50%%\$".
QString quoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
        if (c == QLatin1Char('%'))
            quoted.append(QLatin1Char('%'));
    }
    quoted.append(QLatin1Char('"'));
    return quoted;
}

} // namespace tervolo
