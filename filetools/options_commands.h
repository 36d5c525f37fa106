#pragma once

namespace tervolo {

class Form1;
struct SharedState;

// Sets the main window's commands for Tools > Options, Tools > Set wallpaper
// (Tile and Center), Help > Developer's Information and Help > About. Their
// windows are made on first use and kept with the main window.
void wireOptionsCommands(Form1 &form, SharedState &shared);

} // namespace tervolo
