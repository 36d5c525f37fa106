#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace tervolo {

// The magnifier box of the screen saver and the way it moves over the frozen
// screen. Everything is kept in twips (15 per pixel) so that a step of 10
// twips, two thirds of a pixel, adds up exactly instead of being rounded away
// on every tick.
//
// How the window (Form5) uses it: take the snapshot, build the motion with
// the screen's area in twips, and every TickMs call tick(), move the box
// widget to boxPixels() and show magnifiedView(snapshot, box()) in it.
class MagnifierMotion {
public:
    static constexpr int TickMs = 25;
    static constexpr int StepTwips = 10;
    static constexpr int MarginTwips = 10;
    static constexpr QRect StartBox{240, 120, 3375, 2295};

    // `area` is the form's scale (left, top, width, height) in twips. The
    // saver starts the box at StartBox moving right and down.
    explicit MagnifierMotion(const QRect &area, const QRect &box = StartBox,
                             const QPoint &step = {StepTwips, StepTwips});

    // Moves the box one step, then turns each axis whose edge has come within
    // the margin of the area's edge. An axis on which the box does not fit
    // between the two margins stays put at the first margin (step 0), so a
    // box larger than the screen cannot drift away.
    void tick();

    QRect box() const { return m_box; } // twips
    QPoint step() const { return m_step; }
    // The box in whole pixels (halves to even), for placing the box widget.
    QRect boxPixels() const;

private:
    QRect m_area;
    QRect m_box;
    QPoint m_step;
};

// Where the magnifier takes the colour of a point of the box: the snapshot
// under the box, enlarged by 4/3 and laid at (-600, -500) twips inside the
// box, so the box shows the enlarged picture from 600 twips right of and 500
// twips below its corner. `local` is inside the box, the result on the
// snapshot, both in twips.
QPointF magnifierSource(const QPointF &local, const QRect &boxTwips);

// The box's picture, box-sized in pixels: each pixel takes the snapshot pixel
// (snapshot at 15 twips per pixel) under magnifierSource of its centre.
// Points beyond the snapshot are black. An RGB32 snapshot is used as it is;
// any other format is converted on every call.
QImage magnifiedView(const QImage &snapshot, const QRect &boxTwips);

} // namespace tervolo
