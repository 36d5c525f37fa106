#pragma once

#include "viewer/commands.h"

#include <optional>

namespace tervolo {

// The keys that the main window handles itself, as the commands they give:
// Pause starts or stops the slide show when pressed, Space and Backspace step
// when released. None of them works before a picture has been shown or while
// the list holds fewer than two files (picturesToStep false).
std::optional<MenuItem> keyDownCommand(int keyCode, bool picturesToStep);
std::optional<MenuItem> keyUpCommand(int keyCode, bool picturesToStep);

} // namespace tervolo
