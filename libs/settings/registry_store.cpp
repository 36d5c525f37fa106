/*
 * Keeps one parsed snapshot per predefined root and applies changes as a locked read-modify-write
 * of that root's file. readHive opens the file, stats the open descriptor, and parses again only
 * when that identity differs from the cached one. A missing, non-regular, oversized or unreadable
 * file caches an empty snapshot. changeHive parses the current bytes, lets the caller edit the
 * hive, and serializes it only when the edit succeeded and changed something.
 */
#include "libs/settings/registry_store.h"

#include "libs/settings/folders.h"
#include "libs/settings/locked_update.h"
#include "libs/settings/registry_format.h"

#include <QFile>

#include <array>
#include <mutex>
#include <sys/stat.h>

namespace tervolo::registry {
namespace {

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // Every field must match for a cached parse to be reused. A default identity has exists false,
    // so it never equals the stat of a real file.
    bool operator==(const FileIdentity &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat &st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct CacheEntry {
    QString path;
    FileIdentity identity;
    std::shared_ptr<const HiveSnapshot> snapshot;
};

// The one mutex guards all three slots, and readHive holds it through the whole load, so parses of
// different roots also run one at a time.
std::mutex cacheMutex;
std::array<CacheEntry, 3> cache;

// The slot is root minus HKEY_CLASSES_ROOT: 0x80000002 gives slot 2. Callers must pass a
// predefined root, or the index leaves the three slots.
CacheEntry &cacheFor(HKEY root) { return cache[root - HKEY_CLASSES_ROOT]; }

std::shared_ptr<const HiveSnapshot> parseSnapshot(const QByteArray &bytes, HKEY root)
{
    auto snapshot = std::make_shared<HiveSnapshot>();
    if (auto hive = parseHive(bytes, rootName(root)))
        snapshot->hive = std::move(*hive);
    else
        snapshot->corrupt = true;
    return snapshot;
}

// Reads through one open descriptor, so the identity and the bytes belong to
// the same file even while another process renames a new one into place.
std::shared_ptr<const HiveSnapshot> loadInto(CacheEntry &entry, const QString &path, HKEY root)
{
    QFile file(path);
    struct stat st {};
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Clearing the identity here makes the next successful read parse afresh.
        entry = {path, {}, std::make_shared<HiveSnapshot>()};
        return entry.snapshot;
    }
    const FileIdentity identity = identityOf(st);
    if (entry.path == path && entry.identity == identity && entry.snapshot)
        return entry.snapshot;
    QByteArray bytes;
    // A file above MaxSettingsFileSize is never read. Its identity is still cached with an empty,
    // non-corrupt snapshot, so it is not retried until the file changes.
    if (st.st_size <= MaxSettingsFileSize)
        bytes = file.readAll();
    const bool readable = st.st_size <= MaxSettingsFileSize && file.error() == QFileDevice::NoError;
    entry = {path, identity, readable ? parseSnapshot(bytes, root) : std::make_shared<HiveSnapshot>()};
    return entry.snapshot;
}

} // namespace

bool isPredefinedRoot(HKEY key) { return key >= HKEY_CLASSES_ROOT && key <= HKEY_LOCAL_MACHINE; }

QString rootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    default: return {};
    }
}

QString hiveFilePath(HKEY root)
{
    return configFolder() + QStringLiteral("/registry/") + rootName(root) + QStringLiteral(".reg");
}

std::shared_ptr<const HiveSnapshot> readHive(HKEY root)
{
    const std::lock_guard<std::mutex> guard(cacheMutex);
    return loadInto(cacheFor(root), hiveFilePath(root), root);
}

long changeHive(HKEY root, const std::function<long(Hive &hive, bool &changed)> &change)
{
    const QString path = hiveFilePath(root);
    if (!makePrivateFolder(configFolder() + QStringLiteral("/registry")))
        return ERROR_CANTWRITE;
    long result = ERROR_SUCCESS;
    const UpdateStatus status = updateFileLocked(path, [&](const FileContent &current) {
        // A missing file starts as an empty hive. One that fails to parse also becomes empty, and
        // corrupt travels in the FileChange so the old file is kept aside.
        std::optional<Hive> hive = current.exists ? parseHive(current.bytes, rootName(root)) : Hive();
        const bool corrupt = !hive.has_value();
        if (corrupt)
            hive.emplace();
        bool changed = false;
        result = change(*hive, changed);
        // On an error or no change nothing is written, but result still carries the change's code
        // out.
        if (result != ERROR_SUCCESS || !changed)
            return FileChange{};
        return FileChange{true, serializeHive(*hive, rootName(root)), corrupt};
    });
    switch (status) {
    case UpdateStatus::Done: return result;
    case UpdateStatus::ReadFailed: return ERROR_CANTREAD;
    default: return ERROR_CANTWRITE;
    }
}

} // namespace tervolo::registry
