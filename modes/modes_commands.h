#pragma once

namespace tervolo {

class Form1;
struct SharedState;

// Gives the viewing modes' menu items and toolbar buttons their commands:
// the thumbnail page, the screen saver and the two forms of full screen.
// Their windows are made on first use and kept with the main window.
void wireModesCommands(Form1 &form, SharedState &shared);

} // namespace tervolo
