#include "libs/settings/registry_hive.h"

#include "libs/settings/registry_types.h"

#include <algorithm>

namespace tervolo::registry {
namespace {

const QChar Separator = QLatin1Char('\\');

bool isValidComponent(const QString &name)
{
    // The file keeps one key per line, so names never hold line breaks or
    // other control characters.
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(Separator) + 1);
}

} // namespace

const Value *Key::findValue(const QString &name) const
{
    for (const Value &value : values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

bool Key::setValue(const QString &name, quint32 type, const QByteArray &data)
{
    for (Value &value : values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (value.type == type && value.data == data)
                return false;
            value.type = type;
            value.data = data;
            return true;
        }
    }
    values.append(Value{name, type, data});
    return true;
}

bool Key::removeValue(const QString &name)
{
    return values.removeIf([&](const Value &value) {
        return value.name.compare(name, Qt::CaseInsensitive) == 0;
    }) > 0;
}

KeyPath splitKeyPath(const QString &path)
{
    KeyPath result;
    if (path.isEmpty())
        return result;
    result.components = path.split(Separator);
    // One trailing backslash is tolerated; a leading or doubled one is not.
    if (result.components.size() > 1 && result.components.last().isEmpty())
        result.components.removeLast();
    for (const QString &name : std::as_const(result.components)) {
        if (name.isEmpty())
            return {{}, ERROR_BAD_PATHNAME};
        if (name.size() > MaxKeyNameLength || !isValidComponent(name))
            return {{}, ERROR_INVALID_PARAMETER};
    }
    return result;
}

QString foldName(const QString &name)
{
    return name.toCaseFolded();
}

QString foldedChildPath(const QString &base, const QStringList &components)
{
    QString path = base;
    for (const QString &name : components) {
        if (!path.isEmpty())
            path += Separator;
        path += foldName(name);
    }
    return path;
}

Hive::Hive()
{
    m_keys.emplace(QString(), Key{});
}

const Key *Hive::find(const QString &foldedPath) const
{
    const auto it = m_keys.find(foldedPath);
    return it == m_keys.end() ? nullptr : &it->second;
}

Key *Hive::find(const QString &foldedPath)
{
    const auto it = m_keys.find(foldedPath);
    return it == m_keys.end() ? nullptr : &it->second;
}

QString Hive::ensure(const QString &base, const QStringList &components, bool *created)
{
    if (created)
        *created = false;
    QString folded = base;
    QString display = find(base) ? find(base)->path : QString();
    for (const QString &name : components) {
        folded = foldedChildPath(folded, {name});
        const auto [it, inserted] = m_keys.try_emplace(
            folded, Key{display.isEmpty() ? name : display + Separator + name, {}});
        display = it->second.path;
        if (inserted && created)
            *created = true;
    }
    return folded;
}

QStringList Hive::subkeyNames(const QString &foldedPath) const
{
    const QString prefix = foldedPath.isEmpty() ? QString() : foldedPath + Separator;
    QStringList names;
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end(); ++it) {
        if (!it->first.startsWith(prefix))
            break;
        if (it->first.size() > prefix.size() && it->first.indexOf(Separator, prefix.size()) < 0)
            names.append(lastComponent(it->second.path));
    }
    return names;
}

bool Hive::hasSubkeys(const QString &foldedPath) const
{
    if (foldedPath.isEmpty())
        return m_keys.size() > 1;
    const QString prefix = foldedPath + Separator;
    const auto it = m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.startsWith(prefix);
}

void Hive::remove(const QString &foldedPath)
{
    if (!foldedPath.isEmpty())
        m_keys.erase(foldedPath);
}

} // namespace tervolo::registry
