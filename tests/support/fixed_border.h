#pragma once

class QWidget;

namespace tervolo::test {

// A window of fixed size: its title bar has its close box exactly when
// `closeBox` says and never a minimise, maximise or help button, and its
// size cannot change. A tool window has the small title bar.
void expectFixedBorder(QWidget &window, bool closeBox, bool toolWindow = false);

} // namespace tervolo::test
