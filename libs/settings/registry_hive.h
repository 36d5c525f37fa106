#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

namespace tervolo::registry {

struct Value {
    QString name; // "" is the key's default value
    quint32 type = 0;
    QByteArray data;
};

struct Key {
    QString path; // below the root, "\" between components, as first written
    QList<Value> values; // in the order they were first written

    const Value *findValue(const QString &name) const;
    // Replaces the data of a value of that name (keeping the name's first
    // spelling) or appends a new one; false when nothing changed.
    bool setValue(const QString &name, quint32 type, const QByteArray &data);
    bool removeValue(const QString &name);
};

// A subkey path split into its components, or the error code that refuses it.
struct KeyPath {
    QStringList components;
    long error = 0;
};
KeyPath splitKeyPath(const QString &path);

// Names match without regard to case: the folded name is their identity.
QString foldName(const QString &name);
// The folded path of components below the key with the folded path base.
QString foldedChildPath(const QString &base, const QStringList &components);

// The keys of one root. Keys are held by folded path ("" is the root itself),
// which also gives subkeys a stable order: by name without regard to case.
class Hive {
public:
    Hive();

    const Key *find(const QString &foldedPath) const;
    Key *find(const QString &foldedPath);
    // Creates whatever is missing of the path below base (which must exist);
    // returns the folded path of the last key.
    QString ensure(const QString &base, const QStringList &components, bool *created = nullptr);
    QStringList subkeyNames(const QString &foldedPath) const;
    bool hasSubkeys(const QString &foldedPath) const;
    void remove(const QString &foldedPath);

    const std::map<QString, Key> &keys() const { return m_keys; }

private:
    std::map<QString, Key> m_keys;
};

} // namespace tervolo::registry
