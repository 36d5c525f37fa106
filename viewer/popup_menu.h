#pragma once

namespace tervolo {

class CommandSet;

// The popup's items give the commands of their twins in the menus.
void wirePopupCommands(CommandSet &commands);

// The popup keeps no state of its own: each time it opens it takes the
// states of its twins, next and previous and the slide show (caption too)
// from the Tools menu, the zoom items from the toolbar's zoom buttons. Full
// screen, Screen saver and Exit keep their own.
void copyPopupStates(CommandSet &commands);

} // namespace tervolo
