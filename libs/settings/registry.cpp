/*
 * Implements the Win32-style registry calls on top of the hive files. Each call takes handleMutex
 * and resolves its handle to a root and a folded key path. It then reads a fresh snapshot of that
 * root's hive for its checks and reads. Any change goes through changeKey, which finds the key
 * again in the hive read under the file lock. Handles other than the predefined roots live in the
 * handles table: openOrCreate adds them and RegCloseKey removes them. A handle is flagged deleted
 * once its key is found missing or removed, and it stays dead after that.
 */
#include "libs/settings/registry.h"

#include "libs/settings/registry_store.h"
#include "libs/settings/text_codec.h"

#include <QHash>

#include <mutex>

namespace tervolo::registry {
namespace {

// Windows limits a value name to this many characters.
constexpr qsizetype MaxValueNameLength = 16383;

// What a non-root handle stands for: its root, its folded key path (empty for the root itself),
// the access mask it was opened with, and whether its key has been seen gone.
struct OpenKey {
    HKEY root = 0;
    QString path; // folded
    quint32 access = 0;
    bool deleted = false;
};

// A handle checked for one call, with the keys as they are on disk now.
struct Resolved {
    OpenKey key;
    std::shared_ptr<const HiveSnapshot> snapshot;
    // Points into the snapshot, which the shared pointer keeps alive for the call; it is set
    // whenever resolve succeeds.
    const Key *node = nullptr;
};

// Guards handles and nextHandle. Each public call that uses the table holds it for its whole run,
// so these calls run one at a time across the threads of this process.
std::mutex handleMutex;
QHash<HKEY, OpenKey> handles;
HKEY nextHandle = 0x100;

// Hands out 0x100, 0x104, 0x108 and so on, wrapping back to 0x100 before HKEY_CLASSES_ROOT is
// reached and skipping numbers still open. The caller must hold handleMutex.
HKEY newHandle(HKEY root, const QString &path, quint32 access)
{
    HKEY handle = 0;
    do {
        handle = nextHandle;
        nextHandle = nextHandle + 4 >= HKEY_CLASSES_ROOT ? 0x100 : nextHandle + 4;
    } while (handles.contains(handle));
    handles.insert(handle, OpenKey{root, path, access, false});
    return handle;
}

// Once a key is gone its handles stay dead, also when a key of the same
// name is created again, as on Windows.
void markDeleted(HKEY root, const QString &path)
{
    // The root itself (empty path) can never be deleted, so handles to it are left alone.
    if (path.isEmpty())
        return;
    for (OpenKey &open : handles) {
        if (open.root == root && open.path == path)
            open.deleted = true;
    }
}

long resolve(HKEY key, quint32 right, Resolved &out)
{
    // Predefined roots need no table entry: they carry every right and stand for the empty path.
    if (isPredefinedRoot(key)) {
        out.key = OpenKey{key, QString(), KEY_ALL_ACCESS, false};
    } else {
        const auto it = handles.constFind(key);
        if (it == handles.cend())
            return ERROR_INVALID_HANDLE;
        out.key = *it;
    }
    // A right of 0, as openOrCreate asks when it only opens, always passes; a handle with only
    // KEY_QUERY_VALUE asking KEY_SET_VALUE is denied.
    if ((out.key.access & right) != right)
        return ERROR_ACCESS_DENIED;
    if (out.key.deleted)
        return ERROR_KEY_DELETED;
    // The hive is read afresh on every call, so changes made meanwhile by another process are
    // seen; a key found missing here also kills every other handle to it.
    out.snapshot = readHive(out.key.root);
    out.node = out.snapshot->hive.find(out.key.path);
    if (!out.node) {
        markDeleted(out.key.root, out.key.path);
        return ERROR_KEY_DELETED;
    }
    return ERROR_SUCCESS;
}

// Runs a change of the handle's key under the file lock; the key is looked up
// again in the hive just read, so a key that another process deleted is
// reported, not written back to life.
long changeKey(const OpenKey &open, const std::function<long(Hive &, Key &, bool &)> &change)
{
    const long result = changeHive(open.root, [&](Hive &hive, bool &changed) {
        Key *node = hive.find(open.path);
        return node ? change(hive, *node, changed) : ERROR_KEY_DELETED;
    });
    if (result == ERROR_KEY_DELETED)
        markDeleted(open.root, open.path);
    return result;
}

// On any failure *result stays 0 and *created stays false.
long openOrCreate(HKEY key, const QString &subKey, quint32 access, HKEY *result, bool create, bool *created)
{
    if (created)
        *created = false;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = 0;
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved parent;
    // Only creating needs KEY_CREATE_SUB_KEY, and it needs it even when the key turns out to exist
    // already.
    if (const long rc = resolve(key, create ? KEY_CREATE_SUB_KEY : 0, parent))
        return rc;
    const KeyPath path = splitKeyPath(subKey);
    if (path.error != ERROR_SUCCESS)
        return path.error;
    QString target = foldedChildPath(parent.key.path, path.components);
    // An existing key is only opened, without writing the file.
    if (!parent.snapshot->hive.find(target)) {
        if (!create)
            return ERROR_FILE_NOT_FOUND;
        // For example, a parent at "a\b" (depth 2) with 3 new components gives depth 5, checked
        // against MaxKeyDepth before anything is written.
        if (keyDepth(parent.key.path) + path.components.size() > MaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        bool wasCreated = false;
        // Going through changeKey makes a parent deleted meanwhile give ERROR_KEY_DELETED; if
        // another process made the key first, wasCreated stays false and nothing changes.
        const long rc = changeKey(parent.key, [&](Hive &hive, Key &, bool &changed) {
            target = hive.ensure(parent.key.path, path.components, &wasCreated);
            changed = wasCreated;
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            return rc;
        if (created)
            *created = wasCreated;
    }
    *result = newHandle(parent.key.root, target, access);
    return ERROR_SUCCESS;
}

} // namespace

long RegCreateKeyEx(HKEY key, const QString &subKey, quint32 access, HKEY *result, bool *created)
{
    return openOrCreate(key, subKey, access, result, true, created);
}

long RegOpenKeyEx(HKEY key, const QString &subKey, quint32 access, HKEY *result)
{
    return openOrCreate(key, subKey, access, result, false, nullptr);
}

long RegQueryValueEx(HKEY key, const QString &valueName, quint32 *type, QByteArray *data, quint32 *size)
{
    // A buffer without a capacity is refused; a size without a buffer is a size query.
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_QUERY_VALUE, open))
        return rc;
    const Value *value = open.node->findValue(valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    const auto needed = quint32(value->data.size());
    // Example: a 6-byte value with *size 4 gives *size 6 and ERROR_MORE_DATA, leaving *data
    // untouched.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        *data = value->data;
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

long RegSetValueEx(HKEY key, const QString &valueName, quint32 type, const QByteArray &bytes)
{
    if (valueName.size() > MaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_SET_VALUE, open))
        return rc;
    // changed is false when the value already holds the same type and bytes, and that is what
    // changeHive gets back.
    return changeKey(open.key, [&](Hive &, Key &node, bool &changed) {
        changed = node.setValue(valueName, type, bytes);
        return ERROR_SUCCESS;
    });
}

long RegDeleteValue(HKEY key, const QString &valueName)
{
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_SET_VALUE, open))
        return rc;
    // The snapshot answers a missing value quickly. The lambda checks again in the hive read under
    // the lock, since another process may have removed the value meanwhile.
    if (!open.node->findValue(valueName))
        return ERROR_FILE_NOT_FOUND;
    return changeKey(open.key, [&](Hive &, Key &node, bool &changed) {
        changed = node.removeValue(valueName);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

long RegDeleteKey(HKEY key, const QString &subKey)
{
    const bool ownKey = subKey.isEmpty();
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    // Deleting the handle's own key needs KEY_DELETE; deleting a named subkey needs
    // KEY_CREATE_SUB_KEY on the handle.
    if (const long rc = resolve(key, ownKey ? KEY_DELETE : KEY_CREATE_SUB_KEY, open))
        return rc;
    // Only a root handle has the empty path, so this stops a predefined root from deleting itself.
    if (ownKey && open.key.path.isEmpty())
        return ERROR_ACCESS_DENIED;
    const KeyPath path = splitKeyPath(subKey);
    if (path.error != ERROR_SUCCESS)
        return path.error;
    const QString target = foldedChildPath(open.key.path, path.components);
    // Both checks run on the hive read under the lock. With an empty subKey, target is the
    // handle's own path.
    const long rc = changeKey(open.key, [&](Hive &hive, Key &, bool &changed) {
        if (!hive.find(target))
            return ERROR_FILE_NOT_FOUND;
        // Windows NT refuses to delete a key that still has subkeys.
        if (hive.hasSubkeys(target))
            return ERROR_ACCESS_DENIED;
        hive.remove(target);
        changed = true;
        return ERROR_SUCCESS;
    });
    // Every open handle to the removed key goes dead, including this one when it named its own
    // key.
    if (rc == ERROR_SUCCESS)
        markDeleted(open.key.root, target);
    return rc;
}

long RegEnumKey(HKEY key, quint32 index, QString *name)
{
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_ENUMERATE_SUB_KEYS, open))
        return rc;
    // The list is rebuilt from a new snapshot on every call, so an index walk stays consistent
    // only while nobody changes the key between calls.
    const QStringList names = open.snapshot->hive.subkeyNames(open.key.path);
    if (index >= quint32(names.size()))
        return ERROR_NO_MORE_ITEMS;
    if (name)
        *name = names.at(index);
    return ERROR_SUCCESS;
}

long RegEnumValue(HKEY key, quint32 index, QString *name, quint32 *type, QByteArray *data)
{
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_QUERY_VALUE, open))
        return rc;
    if (index >= quint32(open.node->values.size()))
        return ERROR_NO_MORE_ITEMS;
    const Value &value = open.node->values.at(index);
    if (name)
        *name = value.name;
    if (type)
        *type = value.type;
    if (data)
        *data = value.data;
    return ERROR_SUCCESS;
}

long RegQueryInfoKey(HKEY key, quint32 *subKeys, quint32 *values)
{
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    // Counting subkeys also asks only KEY_QUERY_VALUE.
    if (const long rc = resolve(key, KEY_QUERY_VALUE, open))
        return rc;
    if (subKeys)
        *subKeys = quint32(open.snapshot->hive.subkeyNames(open.key.path).size());
    if (values)
        *values = quint32(open.node->values.size());
    return ERROR_SUCCESS;
}

long RegQueryValue(HKEY key, const QString &subKey, QString *text)
{
    // Cleared first, so every failure leaves empty text.
    if (text)
        text->clear();
    const std::lock_guard<std::mutex> guard(handleMutex);
    Resolved open;
    if (const long rc = resolve(key, KEY_QUERY_VALUE, open))
        return rc;
    const KeyPath path = splitKeyPath(subKey);
    if (path.error != ERROR_SUCCESS)
        return path.error;
    const Key *node = open.snapshot->hive.find(foldedChildPath(open.key.path, path.components));
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    // The empty name is the default value; when it is missing, the call still succeeds with empty
    // text.
    const Value *value = node->findValue(QString());
    if (value && text) {
        // The bytes "abc\0" give "abc"; bytes with no NUL are taken whole.
        const qsizetype end = value->data.indexOf('\0');
        *text = valueText(end < 0 ? value->data : value->data.first(end));
    }
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
    if (isPredefinedRoot(key))
        return ERROR_SUCCESS;
    const std::lock_guard<std::mutex> guard(handleMutex);
    // A second close finds no entry and gives ERROR_INVALID_HANDLE.
    return handles.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Example: "ab" gives the three bytes 'a', 'b', NUL.
QByteArray stringValue(const QString &text) { return text.toUtf8() + '\0'; }

QString valueText(const QByteArray &bytes) { return fromUtf8OrWindows1252(bytes); }

} // namespace tervolo::registry
