#pragma once

#include <QString>

#include <functional>

namespace tervolo {

struct TrashResult {
    bool ok = false;
    QString pathInTrash; // where the file now lies, when ok
    QString error;       // why it stayed where it was, when not ok (or why the move is not sure)
};

// What moves a file into the trash for a name Qt can reach: Qt's own
// QFile::moveToTrash, or a test's.
using TrashMover = std::function<bool(const QString &path, QString *pathInTrash)>;

// Moves a file or folder to the desktop's trash (freedesktop.org layout).
// Never deletes for good: when the file cannot be trashed it stays in place,
// or error says where it lies. The folders are synced after the move, as
// after a safe write; when that fails, error says so and pathInTrash is set.
TrashResult moveToTrash(const QString &path);
TrashResult moveToTrash(const QString &path, const TrashMover &mover);

// The trash folder in the user's data folder ($XDG_DATA_HOME/Trash).
QString homeTrashFolder();

} // namespace tervolo
