/*
 * Turns the document's zoom level and the current widget sizes into a placement, then applies it.
 * Applying it copies the pixels, stores the display scale in shared state, moves the frame, writes
 * the zoom panel and updates the zoom commands. RedrawPictureAt and the view-size getters read the
 * same parts but leave the document, panels and commands untouched.
 */
#include "viewer/picture_view.h"

#include "core/shared_state.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/file_list_box.h"
#include "viewer/command_state.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"
#include "viewer/status_panels.h"
#include "viewer/zoom_ladder.h"

#include <QToolBar>

namespace tervolo {

void PictureView::Select_sub(Pixels pixels)
{
    // When the level places nothing, the frame is shown again where it was, unmoved.
    m_parts.frame.setVisible(false);
    if (const auto placement = placePicture(m_document.ZoomLevel(), QSizeF(m_document.picture().size()), geometry()))
        applyPlacement(*placement, pixels);
    m_parts.frame.setVisible(true);
}

ViewGeometry PictureView::geometry() const
{
    return ViewGeometry{QSizeF(m_parts.surface.size()), double(m_parts.list.width()), double(m_parts.toolbar.height()),
                        double(m_parts.statusBar.height())};
}

PictureRequest PictureView::requestFor(int zoomLevel) const
{
    const QSizeF area = fitArea(geometry());
    // A fixed level, or a fit area with no room as in a minimised window, gets the default
    // request.
    if (zoomLevel != FitLevel || area.width() <= 0 || area.height() <= 0)
        return {};
    return PictureRequest{int(area.width()), int(area.height())};
}

void PictureView::applyPlacement(const Placement &placement, Pixels pixels)
{
    if (pixels == Pixels::Copied)
        drawAt(QRectF(placement.whole));
    m_shared.DisplayScale = placement.displayScale;
    m_parts.frame.setFrameRect(placement.frame);
    // Every drawing names its level, also when a failed load before it
    // emptied the panel.
    if (const auto text = placement.zoomText ? placement.zoomText : levelPercentText(m_document.ZoomLevel()))
        m_panels.showZoom(*text);
    if (m_document.ZoomLevel() == FitLevel)
        m_document.setFitRatio(placement.fitRatio);
    m_commands.zoomLevelDrawn(m_document.ZoomLevel());
}

// A picture decoded for the fit has fewer pixels than a zoom level or a
// larger window draws: those are decoded now, once.
void PictureView::drawAt(const QRectF &target)
{
    const Picture &picture = m_document.picture();
    picture.pixelsFor(target.size());
    if (drawPictureOnto(m_parts.surface.canvas(), picture, target))
        m_parts.surface.drawn();
}

void PictureView::RedrawPictureAt(int left, int top)
{
    clear();
    const double scale = levelScale(m_document.ZoomLevel());
    if (scale == 0)
        return;
    const Picture &picture = m_document.picture();
    // The corner moves in by the 3-pixel frame margin and the size is made whole, so 333 pixels at
    // level 2 (scale 0.5) gives 166.5, which becomes 166.
    drawAt(QRectF(left + 3, top + 3, double(wholeNumber(picture.width() * scale)),
                  double(wholeNumber(picture.height() * scale))));
}

void PictureView::clear() { m_parts.surface.Cls(); }

int PictureView::GetViewHeight() const
{
    int height = m_parts.surface.height();
    // Checked with isVisibleTo the window, so a hidden toolbar or status bar subtracts nothing,
    // even before the window itself is shown.
    if (m_parts.toolbar.isVisibleTo(&m_parts.window))
        height -= m_parts.toolbar.height();
    if (m_parts.statusBar.isVisibleTo(&m_parts.window))
        height -= m_parts.statusBar.height();
    return height;
}

int PictureView::GetViewWidth() const
{
    const int width = m_parts.surface.width();
    return m_parts.list.isVisibleTo(&m_parts.window) ? width - m_parts.list.width() : width;
}

} // namespace tervolo
