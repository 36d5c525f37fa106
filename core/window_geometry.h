#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tervolo {

// Control positions of the dialogs are given in twips; these make them pixels
// (15 twips per pixel, each value made whole).
QRect twipsRect(double left, double top, double width, double height);
QSize twipsSize(double width, double height);
QPoint twipsPoint(double x, double y);

// Places a top-level window in the middle of the screen's work area.
void centerOnScreen(QWidget &window);

} // namespace tervolo
