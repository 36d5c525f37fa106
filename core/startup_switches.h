#pragma once

#include <QString>
#include <QtGlobal>

namespace tervolo {

// The four start-up switches kept in the profile section "Tervolo".
struct StartupSwitches {
    qint16 StartupSwitch = 0;     // 1 = no start-up screen
    qint16 AniMode = 0;           // transition effect of the full-screen view
    qint16 ControlLessSwitch = 0; // non-zero = full screen in a window of its own
    qint16 AnimateGifSwitch = 0;  // 1 = animated GIFs play
};

inline constexpr const char *ProfileSection = "Tervolo";

// The stored text as a switch: its numeric prefix made whole; a number outside
// the 16-bit range reads as 0.
qint16 switchFromProfileText(const QString &text);

StartupSwitches readStartupSwitches();
// Writes the switches in the order StartupForm, AnimationMode, FullScreenMode,
// AnimatedGifMode as number texts (" 1"); failures are ignored.
void writeStartupSwitches(const StartupSwitches &switches);

// Any command-line text, or switch 1, goes straight to the main window.
bool skipsStartupScreen(const QString &commandLine, qint16 startupSwitch);

} // namespace tervolo
