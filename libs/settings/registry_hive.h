#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace tervolo::registry {

struct Value {
    QString name; // "" is the key's default value
    quint32 type = 0;
    QByteArray data;
};

struct Key {
    QString name;        // as first written; "" for the root
    QList<Value> values; // in the order they were first written
    // By folded name, which also gives the subkeys a stable order: by name
    // without regard to case.
    std::map<QString, std::unique_ptr<Key>> subkeys;

    const Value *findValue(const QString &name) const;
    // Replaces the data of a value of that name (keeping the name's first
    // spelling) or appends a new one; false when nothing changed.
    bool setValue(const QString &name, quint32 type, const QByteArray &data);
    bool removeValue(const QString &name);
};

// A subkey path split into its components, or the error code that refuses it:
// an empty component, a name too long or holding a control character, more
// components than a path may have.
struct KeyPath {
    QStringList components;
    long error = 0;
};
KeyPath splitKeyPath(const QString &path);

// Names match without regard to case: the folded name is their identity.
QString foldName(const QString &name);
// The folded path of components below the key with the folded path base.
QString foldedChildPath(const QString &base, const QStringList &components);
// How many keys below its root a folded path names ("" is the root: 0).
int keyDepth(const QString &foldedPath);

// Creates whatever is missing of the path below `from`; returns the last key.
Key &ensureKey(Key &from, const QStringList &components, bool *created = nullptr);

// How many keys and values the lookups by name on this thread have stepped
// through (those of the file reader among them): what a test counts to see
// that a file reads in time proportional to its length.
qint64 namesLookedAt();

// The keys of one root, as a tree: a key costs its own name and no more, so
// deep paths take time and memory in proportion to their length. Keys are
// addressed by folded path ("" is the root itself).
class Hive {
public:
    const Key &root() const { return m_root; }
    Key &root() { return m_root; }

    const Key *find(const QString &foldedPath) const;
    Key *find(const QString &foldedPath);
    // Creates whatever is missing of the path below base (which must exist);
    // returns the folded path of the last key.
    QString ensure(const QString &base, const QStringList &components, bool *created = nullptr);
    QStringList subkeyNames(const QString &foldedPath) const;
    bool hasSubkeys(const QString &foldedPath) const;
    // Removes the key with everything below it.
    void remove(const QString &foldedPath);

private:
    Key m_root;
};

} // namespace tervolo::registry
