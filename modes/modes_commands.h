#pragma once

namespace tervolo {

class Form1;

// Gives the viewing modes' menu items and toolbar buttons their commands:
// the thumbnail page and the screen saver. Their windows are made on first
// use and kept with the main window.
void wireModesCommands(Form1 &form);

} // namespace tervolo
