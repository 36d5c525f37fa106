#include "viewer/zoom_ladder.h"

#include <algorithm>
#include <iterator>

namespace tervolo {
namespace {

constexpr int Ladder[] = {5, 2, 1, 3, 6};

// The level one rung up (+1) or down (-1); off the ladder or past its end
// the level stays.
int climb(int level, int direction)
{
    const auto *rung = std::find(std::begin(Ladder), std::end(Ladder), level);
    if (rung == std::end(Ladder))
        return level;
    const auto place = std::distance(std::begin(Ladder), rung) + direction;
    return place < 0 || place >= std::ssize(Ladder) ? level : Ladder[place];
}

Switch onUnless(bool off) { return off ? Switch::Off : Switch::On; }

Switch over(Switch drawn, Switch command) { return command == Switch::Keep ? drawn : command; }

ZoomCommandStates over(const ZoomCommandStates &drawn, const ZoomCommandStates &command)
{
    return {over(drawn.zoomIn, command.zoomIn), over(drawn.actualSize, command.actualSize),
            over(drawn.zoomOut, command.zoomOut)};
}

// What the command itself sets once the picture is drawn at the new level:
// the end of the ladder that it reached switches off the way past it.
ZoomCommandStates commandStates(int level, ZoomCommand command)
{
    switch (command) {
    case ZoomCommand::ZoomIn: return {level == 6 ? Switch::Off : Switch::Keep, onUnless(level == 1), Switch::On};
    case ZoomCommand::ZoomOut: return {Switch::On, onUnless(level == 1), level == 5 ? Switch::Off : Switch::Keep};
    case ZoomCommand::Normal: return {Switch::On, Switch::Off, Switch::On};
    }
    return {};
}

} // namespace

std::optional<QString> levelPercentText(int level)
{
    switch (level) {
    case 1: return QStringLiteral("100%");
    case 2: return QStringLiteral("50%");
    case 3: return QStringLiteral("200%");
    case 5: return QStringLiteral("25%");
    case 6: return QStringLiteral("400%");
    default: return std::nullopt;
    }
}

ZoomCommandStates drawnLevelStates(int level)
{
    const Switch on = Switch::On;
    const Switch keep = Switch::Keep;
    switch (level) {
    case 1: return {on, keep, on};
    case 2:
    case 5: return {on, on, keep};
    case 3:
    case 6: return {keep, on, on};
    default: return {};
    }
}

ZoomStep zoomStep(int level, ZoomCommand command)
{
    int next = level;
    switch (command) {
    case ZoomCommand::ZoomIn: next = climb(level, +1); break;
    case ZoomCommand::ZoomOut: next = climb(level, -1); break;
    case ZoomCommand::Normal: next = 1; break;
    }
    ZoomStep step{qint16(next), std::nullopt, over(drawnLevelStates(next), commandStates(next, command))};
    if (next != level || command == ZoomCommand::Normal)
        step.zoomText = levelPercentText(next);
    return step;
}

} // namespace tervolo
