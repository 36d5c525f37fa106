#pragma once

#include "printing/page_model.h"

#include <QRectF>
#include <QSize>
#include <QString>

namespace tervolo {

enum class PageOrientation { Portrait = 1, Landscape = 2 };
enum class MarginField { Top, Left };
// Each margin has a fine stepper (1 mm, also the Up and Down keys in its box)
// and a coarse one (top 10 mm, left 15 mm).
enum class Stepper { TopFine, TopCoarse, LeftFine, LeftCoarse };

struct StepperRange {
    int minimum = 0;
    int maximum = 0;
    int increment = 1;
};

// The factor at which the main window draws at a zoom level: the fixed
// levels' own, and at the fit level the factor actually used (1 when the
// picture fits, else 1 / fitRatio). 0 for level 0 and unknown levels.
double zoomLevelFactor(int zoomLevel, double fitRatio);

// The shown picture's size on paper in whole millimetres, as the margin
// minima need it: pixels x zoom factor made whole, then / 56.7 x 20 made
// whole. 0 x 0 when nothing is shown.
QSize pictureSizeOnPaperMM(const QSize &picturePixels, int zoomLevel, double fitRatio);

// What the page setup starts from.
struct PageSetupStart {
    QSize pageTwips;                                         // the printer's page in its orientation at opening
    PageOrientation orientation = PageOrientation::Portrait; // the printer's, at opening
    QSize picturePixels;                                     // the shown picture; empty when none
    int zoomLevel = 0;
    double fitRatio = 0;     // the main window's FitRatio
    double displayScale = 0; // starts the size factor
    PageModel page;          // the margins last confirmed
};

// What OK commits, all together: the new page model and the size factor
// that becomes the display scale.
struct PageSetupChoice {
    PageModel page;
    double displayScale = 0;
};

// The page setup without its window: two margin boxes with their steppers,
// the orientation, the size factor and its two buttons, and OK.
//
// How the window (Form9) uses it:
//   - box texts: setText() on every edit, text() after every step; typing
//     redraws nothing, the typed number counts at the next step, redraw,
//     preview or OK.
//   - steppers: set each widget's range from range() (again after an
//     orientation change, which moves the fine maxima only); a click calls
//     step(), Up/Down in a box calls step() on its fine stepper; redraw
//     after a step that changed the text.
//   - orientation: setOrientation() after applying it to the printer; on
//     Cancel or any close without OK give the printer savedOrientation().
//   - size buttons: smaller()/larger(), enabled by smallerEnabled() and
//     largerEnabled(); a click the factor's range refuses does nothing.
//   - drawing and the page-setup preview: topMarginTwips(),
//     leftMarginTwips() and pictureScale() (the dialog's TopMarginTwips,
//     LeftMarginTwips and PictureScale) and pictureRect(); pageTwips() is
//     the page in the chosen orientation.
//   - OK: accept() checks both boxes first and throws RuntimeError
//     (overflow) without committing anything when a number does not fit
//     its 16-bit field (32767 mm, 32767 twips: about 577.9 mm);
//     otherwise the window stores the returned choice whole.
class PageSetupModel {
public:
    static constexpr int TopCoarseStep = 10;
    static constexpr int LeftCoarseStep = 15;
    static constexpr double ScaleStep = 0.25;

    explicit PageSetupModel(const PageSetupStart &start);

    QString text(MarginField field) const;
    void setText(MarginField field, const QString &text);

    StepperRange range(Stepper stepper) const;
    // Steps from the number in the stepper's box (direction +1 or -1). A step
    // that would leave the range stops at its end; from a number already
    // outside the range a step does nothing. True when the text changed.
    bool step(Stepper stepper, int direction);

    PageOrientation savedOrientation() const { return m_savedOrientation; }
    PageOrientation orientation() const { return m_orientation; }
    void setOrientation(PageOrientation orientation);
    QSize pageTwips() const;

    double pictureScale() const { return m_scale; }
    bool smallerEnabled() const { return m_smallerEnabled; }
    bool largerEnabled() const { return m_largerEnabled; }
    bool smaller();
    bool larger();

    // The margins in the boxes, in twips (a number too large for 32 bits
    // counts as the nearest one that fits, for drawing only).
    int topMarginTwips() const;
    int leftMarginTwips() const;
    // The picture on the page with the values being edited.
    QRectF pictureRect() const;

    PageSetupChoice accept() const;

    QSize pictureSizeMM() const { return m_pictureMM; }

private:
    QSize m_pageTwips; // at opening
    PageOrientation m_savedOrientation;
    PageOrientation m_orientation;
    QSize m_picturePixels;
    QSize m_pictureMM;
    double m_scale;
    bool m_smallerEnabled = true;
    bool m_largerEnabled = true;
    QString m_topText;
    QString m_leftText;
};

} // namespace tervolo
