/*
 * The in-memory registry tree and the path helpers used by the file format and the handle code. A
 * Key owns its subkeys, stored by folded name, and keeps its values in the order of their first
 * write. A Hive owns the root Key and finds keys by folded path, with components joined by "\".
 * Caller paths are checked by splitKeyPath and folded by foldedChildPath before they are walked or
 * extended. Each name compared adds to a per-thread counter that namesLookedAt reports.
 */
#include "libs/settings/registry_hive.h"

#include "libs/settings/registry_types.h"

#include <algorithm>

namespace tervolo::registry {
namespace {

const QChar Separator = QLatin1Char('\\');

thread_local qint64 lookedAt = 0;

bool isValidComponent(const QString &name)
{
    // The file keeps one key per line, so names never hold line breaks or
    // other control characters.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

template <typename K>
K *walk(K &root, const QString &foldedPath)
{
    K *key = &root;
    if (foldedPath.isEmpty())
        return key;
    for (const QStringView name : QStringView(foldedPath).tokenize(Separator)) {
        ++lookedAt;
        const auto it = key->subkeys.find(name.toString());
        if (it == key->subkeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

} // namespace

const Value *Key::findValue(const QString &name) const
{
    for (const Value &value : values) {
        ++lookedAt;
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

// Returns false when nothing differs, so the caller can skip a write. A matching name keeps its
// first spelling.
bool Key::setValue(const QString &name, quint32 type, const QByteArray &data)
{
    for (Value &value : values) {
        ++lookedAt;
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
    // Removes every value of that name.
    lookedAt += values.size();
    return values.removeIf([&](const Value &value) { return value.name.compare(name, Qt::CaseInsensitive) == 0; }) > 0;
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
    if (result.components.size() > MaxKeyDepth)
        return {{}, ERROR_INVALID_PARAMETER};
    return result;
}

QString foldName(const QString &name) { return name.toCaseFolded(); }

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

// "a\b" gives 2 and "" gives 0.
int keyDepth(const QString &foldedPath) { return foldedPath.isEmpty() ? 0 : int(foldedPath.count(Separator)) + 1; }

Key &ensureKey(Key &from, const QStringList &components, bool *created)
{
    if (created)
        *created = false;
    Key *key = &from;
    for (const QString &name : components) {
        ++lookedAt;
        // A new key keeps the spelling given; created reports whether any key on the way was new.
        auto &slot = key->subkeys[foldName(name)];
        if (!slot) {
            slot = std::make_unique<Key>(Key{name, {}, {}});
            if (created)
                *created = true;
        }
        key = slot.get();
    }
    return *key;
}

qint64 namesLookedAt() { return lookedAt; }

const Key *Hive::find(const QString &foldedPath) const { return walk(m_root, foldedPath); }

Key *Hive::find(const QString &foldedPath) { return walk(m_root, foldedPath); }

// base must name an existing key; returns the folded path of the last key.
QString Hive::ensure(const QString &base, const QStringList &components, bool *created)
{
    ensureKey(*find(base), components, created);
    return foldedChildPath(base, components);
}

QStringList Hive::subkeyNames(const QString &foldedPath) const
{
    QStringList names;
    if (const Key *key = find(foldedPath)) {
        for (const auto &[folded, subkey] : key->subkeys)
            names.append(subkey->name);
    }
    return names;
}

bool Hive::hasSubkeys(const QString &foldedPath) const
{
    const Key *key = find(foldedPath);
    return key && !key->subkeys.empty();
}

void Hive::remove(const QString &foldedPath)
{
    // The root is never removed. Erasing the parent's slot frees the whole subtree, and a missing
    // parent does nothing.
    if (foldedPath.isEmpty())
        return;
    const qsizetype cut = foldedPath.lastIndexOf(Separator);
    if (Key *parent = find(cut < 0 ? QString() : foldedPath.left(cut)))
        parent->subkeys.erase(foldedPath.mid(cut + 1));
}

} // namespace tervolo::registry
