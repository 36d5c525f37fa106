#include "viewer/key_commands.h"

namespace tervolo {
namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyPause = 19;
constexpr int KeySpace = 32;
constexpr int KeyF2 = 113;

} // namespace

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
    if (input.autoRepeat || !picturesToStep)
        return KeyCommand::None;
    if (input.keyCode == KeyBackspace)
        return KeyCommand::MTpre;
    if (input.keyCode == KeySpace)
        return KeyCommand::MTnext;
    return KeyCommand::None;
}

} // namespace tervolo
