#pragma once

#include <QString>

namespace tervolo {

struct RenameOutcome {
    enum class Result {
        Cancelled, // the user gave no name; nothing changed
        Missing,   // the shown file is gone (reported)
        Failed,    // the file system refused (reported)
        Renamed,
    };
    Result result = Result::Cancelled;
    QString newPath; // when Renamed
    QString newName; // its file name, for status panel 3 and the list's selection
};

// The main window's Rename command without its window: asks for a new base
// name for the shown file (`caption`, a full path) and renames it within the
// list's folder, keeping its extension (the text after the last dot).
//
// The question comes again, with the answer filled in, after the same name
// ("Filename required") and after a name that another file has ("Can not
// rename"); with an empty box after a name that no file may have (the
// invalid-character message). An empty answer or Cancel ends it. The rename
// never replaces a file, also one that appears while the question is open.
//
// On Renamed the main window suppresses list clicks, re-reads its list,
// selects newName, sets its caption to newPath and status panel 3 to
// newName, and lets list clicks through again; the picture is not reloaded.
RenameOutcome renameShownFile(const QString &caption, const QString &currentFolder);

} // namespace tervolo
