#pragma once

#include "libs/settings/registry_hive.h"
#include "libs/settings/registry_types.h"

#include <QString>

#include <functional>
#include <memory>

// One registry file per predefined root under the settings folder's
// "registry" folder, named after the root (HKEY_LOCAL_MACHINE.reg, ...).
namespace tervolo::registry {

// "HKEY_LOCAL_MACHINE" and so on; "" for a handle that is no predefined root.
QString rootName(HKEY root);
bool isPredefinedRoot(HKEY key);
QString hiveFilePath(HKEY root);

struct HiveSnapshot {
    Hive hive;
    bool corrupt = false; // the file exists but is no registry file
};

// The keys as they are on disk now. Parsed files are kept while the file's
// identity, size and times stay the same. A missing, unreadable or corrupt
// file reads as an empty hive.
std::shared_ptr<const HiveSnapshot> readHive(HKEY root);

// Applies one change as a locked read-modify-write of the root's file (see
// updateFileLocked). `change` works on the hive just read from disk and
// returns ERROR_SUCCESS to keep its result; it sets `changed` when there is
// something to write. A corrupt file is kept aside as "<name>.corrupt"
// before the first write replaces it. The result is the change's own code,
// or ERROR_CANTREAD / ERROR_CANTWRITE when the file could not be read or
// written.
long changeHive(HKEY root, const std::function<long(Hive &hive, bool &changed)> &change);

} // namespace tervolo::registry
