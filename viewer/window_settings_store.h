#pragma once

#include "viewer/window_settings.h"

#include <functional>

namespace tervolo {

// The main window's settings in the registry key Software\KORVIK\Tervolo
// under the local machine, created when it is missing.

// The seven texts, read in their order; `step` hears the load's progress
// (8 to 13) after each read but the last. The key is not made here.
StoredWindowTexts readStoredWindowTexts(const std::function<void(int step)> &step);
// Makes the key when it is missing (a write on a first start only).
void createSettingsKey();
// The client size that the window's load will give it (before the screen
// bounds it), read without creating the key: known before any window is.
QSize expectedClientSize();
// Writes the values in the order given; nothing when the key cannot be opened.
void storeWindowSettings(const std::vector<std::pair<QString, QString>> &values);

} // namespace tervolo
