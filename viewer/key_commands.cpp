/*
 * Maps a key event and the window's state to the command it gives, checking the pressed-key cases
 * before the released ones.
 */
#include "viewer/key_commands.h"

#include "platform/forms/key_codes.h"

namespace tervolo {

KeyCommand keyCommand(const KeyInput &input)
{
    const bool picturesToStep = input.zoomLevel != 0 && input.listCount > 1;
    if (input.pressed) {
        if (input.keyCode == KeyPause && picturesToStep)
            return KeyCommand::MTrun;
        if (input.keyCode == KeyF2 && input.windowedFullScreen)
            return KeyCommand::Nor_screen;
        return KeyCommand::None;
    }
    // Releases do nothing before a first picture (zoom level 0) or with fewer than two files.
    if (input.autoRepeat || !picturesToStep)
        return KeyCommand::None;
    if (input.keyCode == KeyBackspace)
        return KeyCommand::MTpre;
    if (input.keyCode == KeySpace)
        return KeyCommand::MTnext;
    return KeyCommand::None;
}

} // namespace tervolo
