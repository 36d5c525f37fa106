#pragma once

class QWidget;

namespace tervolo {

// Keeps a window from being dragged smaller than a minimum outer size in
// pixels (frame included). The sizes are taken when the hook is set; later
// changes of the window's own values do not reach it. Hooking a window twice
// is an error (RuntimeError 457), as the old collections raised it.
void SetMinSizeHook(QWidget &window, int minSizeX, int minSizeY);
// Removes the hook and gives the window back its own minimum; a window that
// was never hooked is left alone.
void RemoveMinSizeHook(QWidget &window);
bool hasMinSizeHook(const QWidget &window);

} // namespace tervolo
