#pragma once

#include <QString>

namespace tervolo {

enum class DeleteOutcome {
    NothingShown, // no file is shown (status panel 3 empty); nothing happened
    Missing,      // the shown file is gone (reported)
    Declined,     // the user answered No; the file stays
    Failed,       // the file could not go to the trash (reported); it stays
    Trashed,
};

// The main window's Delete command without its window: asks whether the
// shown file (`caption`, a full path; `shownName` is status panel 3's text)
// may go to the trash and moves it there. Never deletes for good.
//
// What the main window does after it:
//   - Missing: T_F1(False) and Image2 shrinks to 1 x 1.
//   - Trashed: Copy to, Copy to floppy, Delete, Rename and Properties go off
//     (menu and toolbar); the picture, the caption and the list entry stay.
//   - otherwise nothing.
DeleteOutcome deleteShownFile(const QString &caption, const QString &shownName);

} // namespace tervolo
