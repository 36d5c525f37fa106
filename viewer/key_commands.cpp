#include "viewer/key_commands.h"

namespace tervolo {
namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyPause = 19;
constexpr int KeySpace = 32;

} // namespace

std::optional<MenuItem> keyDownCommand(int keyCode, bool picturesToStep)
{
    if (picturesToStep && keyCode == KeyPause)
        return MenuItem::MTrun;
    return std::nullopt;
}

std::optional<MenuItem> keyUpCommand(int keyCode, bool picturesToStep)
{
    if (!picturesToStep)
        return std::nullopt;
    if (keyCode == KeyBackspace)
        return MenuItem::MTpre;
    if (keyCode == KeySpace)
        return MenuItem::MTnext;
    return std::nullopt;
}

} // namespace tervolo
