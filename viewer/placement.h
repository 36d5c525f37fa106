#pragma once

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tervolo {

// Where the picture goes at a zoom level: the exact destination, its whole-
// pixel form for the copy, the frame 3 pixels outside, the scale and the
// panel text. One function serves the main window, its frame and the
// animation frames of GIFs.
struct Placement {
    QRectF exact; // destination as computed
    QRect whole;  // each value made whole (halves to even)
    QRectF frame; // left/top - 3, width/height + 7
    double displayScale = 1;
    double fitRatio = 0;             // the fit level's shrink factor (level 4 only)
    std::optional<QString> zoomText; // panel 5, when the level writes it
};

struct ViewGeometry {
    QSizeF surface;             // SW x SH: the whole client area
    double listWidth = 0;       // F
    double toolbarHeight = 0;   // TB
    double statusBarHeight = 0; // SB
};

// The space the fit level fits the picture into: left of the list, between
// the bars, less the margins. Not positive in a tiny or minimised window.
QSizeF fitArea(const ViewGeometry &view);

// nullopt for level 0 and any level outside 1..6: nothing is drawn.
std::optional<Placement> placePicture(int zoomLevel, const QSizeF &picture, const ViewGeometry &view);

// The scale of a fixed level (1, 2, 3, 5, 6); 0 for the others.
double levelScale(int zoomLevel);

// Where an animation frame goes: over the picture as it was last drawn, 3
// pixels inside the frame (wherever a drag put it), at the level's scale, so
// that a zoom change or a drag takes effect on the next frame. nullopt when
// no picture is drawn (level 0).
std::optional<QRect> animationFrameTarget(int zoomLevel, double fitRatio, const QRectF &frame, const QSizeF &picture);

} // namespace tervolo
