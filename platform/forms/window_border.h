#pragma once

class QWidget;

namespace tervolo {

// The borders of the program's fixed-size windows. Each has a title bar with
// only what its border gives it: a fixed dialog its close box, one without a
// control box nothing at all, a fixed tool window a small bar with its close
// box. None has a minimise or maximise button: such a window cannot change
// its size, and it goes with the window it belongs to.
enum class FixedBorder { Dialog, DialogWithoutControlBox, ToolWindow };

// Sets the window's flags for its border; before the window is first shown.
void setFixedBorder(QWidget &window, FixedBorder border);

} // namespace tervolo
