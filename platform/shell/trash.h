#pragma once

#include <QString>

namespace tervolo {

struct TrashResult {
    bool ok = false;
    QString pathInTrash; // where the file now lies, when ok
    QString error;       // why it stayed where it was, when not ok
};

// Moves a file or folder to the desktop's trash (freedesktop.org layout).
// Never deletes for good: when the file cannot be trashed it stays in place.
TrashResult moveToTrash(const QString &path);

// The trash folder in the user's data folder ($XDG_DATA_HOME/Trash).
QString homeTrashFolder();

} // namespace tervolo
