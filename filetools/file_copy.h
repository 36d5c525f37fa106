#pragma once

#include <QString>

namespace tervolo {

enum class CopyOutcome {
    Copied,
    Declined, // the target exists and the user kept it
    Failed,   // reported
};

// Copies a file for the file commands. The old shell copy asked before it
// replaced a file and reported its own errors; here the program does both:
// it asks before an existing target is replaced, refuses to copy a file onto
// itself, and reports any failure (critical icon, the program's title). The
// source is copied block by block (never whole in memory) into a temporary
// file that takes the target's name only once it is whole, so a failure
// leaves a file that was to be replaced as it was; a link at the target's
// name is replaced, not written through. The messages name the source as `shownSource` when it
// is given: the user's own file, where the copy is made from a private one.
CopyOutcome copyFileAsking(const QString &source, const QString &target, const QString &shownSource = {});

// The question before a copy replaces an existing file; true for Yes.
bool mayReplace(const QString &target);

} // namespace tervolo
