#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tervolo {

// The fixed zoom levels form a ladder without wrap: 25% (5), 50% (2),
// 100% (1), 200% (3), 400% (6). The fit level (4) and "nothing shown" (0)
// are off the ladder; zooming there changes no level.
enum class ZoomCommand { ZoomIn, ZoomOut, Normal };

constexpr qint16 NothingShownLevel = 0;
constexpr qint16 FitLevel = 4;

// What a step does to a command: switch it on, off, or leave it as it was.
enum class Switch : char { Keep, On, Off };

// The three zoom commands; each is a toolbar button and its menu twin,
// always switched together.
struct ZoomCommandStates {
    Switch zoomIn = Switch::Keep;     // button 8, Zmore
    Switch actualSize = Switch::Keep; // button 9, Znor
    Switch zoomOut = Switch::Keep;    // button 10, Zless
    bool operator==(const ZoomCommandStates &) const = default;
};

struct ZoomStep {
    qint16 level;
    std::optional<QString> zoomText; // panel 5; nullopt leaves it as it is
    // After drawing at the new level and the command's own settings.
    ZoomCommandStates states;
};

// A zoom command given at a level.
ZoomStep zoomStep(int level, ZoomCommand command);

// What drawing the picture at a level switches on; drawing never switches
// a zoom command off.
ZoomCommandStates drawnLevelStates(int level);

// The percentage that panel 5 shows for a fixed level ("25%" to "400%");
// nullopt for the fit level, which shows its own, and for no picture.
std::optional<QString> levelPercentText(int level);

} // namespace tervolo
