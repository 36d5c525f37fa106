#pragma once

#include <QtGlobal>

namespace tervolo {

// What the main window knows when a key reaches it, and the key itself.
struct KeyInput {
    qint16 zoomLevel = 0; // 0 until a picture has been shown
    int listCount = 0;
    bool windowedFullScreen = false;
    int keyCode = 0;         // the forms runtime's code (8 Backspace, 19 Pause, 32 Space, 113 F2)
    bool pressed = true;     // down, or up
    bool autoRepeat = false; // a release that the key's auto-repeat made up
};

// The commands the main window's own keys give; the menu shortcuts are the
// menu items' own and never come here.
enum class KeyCommand {
    None,
    MTrun,      // start or stop the slide show
    MTpre,      // previous picture
    MTnext,     // next picture
    Nor_screen, // leave the in-window full screen
};

// Pause acts when pressed, Space and Backspace when released, and all three
// only once a picture has been shown in a list of two or more. F2 pressed
// leaves the in-window full screen (outside it F2 is View > Full screen's
// shortcut). Auto-repeated releases are no releases.
KeyCommand keyCommand(const KeyInput &input);

} // namespace tervolo
