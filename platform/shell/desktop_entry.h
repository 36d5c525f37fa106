#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervolo {

// The [Desktop Entry] group of a freedesktop.org key file (.desktop files,
// also the shortcut on the desktop).
class DesktopEntry {
public:
    static DesktopEntry parse(const QByteArray &bytes);
    // nullopt when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const QString &path);

    bool contains(const QString &key) const { return m_values.contains(key); }
    // The value with the key file's string escapes resolved (\s \n \t \r \\).
    QString value(const QString &key) const;
    // The value for a locale such as "de_DE": Key[de_DE], then Key[de], then Key.
    QString localeValue(const QString &key, const QString &localeName) const;
    bool isTrue(const QString &key) const { return m_values.value(key) == QLatin1String("true"); }
    // A ";"-separated list ("\;" is a semicolon inside an item).
    QStringList list(const QString &key) const;

private:
    QHash<QString, QString> m_values; // raw text after "="
};

// The reverse of the string escapes, for values that we write.
QString escapeDesktopString(const QString &value);
// One argument of an Exec value, quoted so that any path survives: blanks,
// quotes, "$", "`", "\" and "%" included. The result still needs
// escapeDesktopString when it goes into a file.
QString quoteExecArgument(const QString &argument);

} // namespace tervolo
