#pragma once

#include "libs/settings/locked_update.h"

#include <QStringList>

// The files of the program's settings as one set: the registry files of the
// three roots and the profile file.
namespace tervolo {

QStringList settingsFilePaths();

// The locks of every settings file, held over a set of writes that belong
// together (those of the main window's close), so that they are taken once.
class SettingsWriteBatch : public LockBatch {
public:
    SettingsWriteBatch();
};

// Clears what writers killed in the middle of a write left beside the
// settings files (see removeLeftoversOf); for the start of the program.
void removeSettingsLeftovers();

} // namespace tervolo
