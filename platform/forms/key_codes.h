#pragma once

#include <qnamespace.h>

class QKeyEvent;

namespace tervolo {

// The forms runtime's key codes (8 Backspace, 19 Pause, 32 Space, 113 F2 ...)
// and shift masks (1 Shift, 2 Ctrl, 4 Alt), which the key handlers compare.
inline constexpr int KeyBackspace = 8;
inline constexpr int KeyPause = 19;
inline constexpr int KeySpace = 32;
inline constexpr int KeyF1 = 112;
inline constexpr int KeyF2 = 113;

int formKeyCode(const QKeyEvent &event);
int formShiftMask(const QKeyEvent &event);
int formShiftMask(Qt::KeyboardModifiers modifiers);

} // namespace tervolo
