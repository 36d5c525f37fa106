// Drawing the held picture on the window's surface at the zoom levels.
#include "viewer/main_window.h"

#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "libs/runtime/numbers.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"
#include "viewer/status_bar.h"

#include <QToolBar>

namespace tervolo {
namespace {

// The commands that lead on from a fixed level (the rest stay as they are).
struct LevelCommands {
    // Matched against ZoomLevel exactly; a level with no row, such as 4, switches nothing on here.
    int level;
    int buttons[2];
    const char *items[2];
};

// At level 2, for example, buttons 8 and 9 and Zmore and Znor come on, and 10 and Zless keep their
// state.
constexpr LevelCommands EnabledAtLevel[] = {
    {1, {8, 10}, {"Zmore", "Zless"}}, {2, {8, 9}, {"Zmore", "Znor"}}, {3, {9, 10}, {"Znor", "Zless"}},
    {5, {8, 9}, {"Zmore", "Znor"}},   {6, {9, 10}, {"Znor", "Zless"}},
};

} // namespace

void Form1::Select_sub()
{
    m_image2->setVisible(false);
    // The view is the surface size less the list width and the two bars' heights. When
    // placePicture gives no placement, nothing is drawn, but the frame still comes back.
    const ViewGeometry view{QSizeF(m_surface->size()), double(m_file1->width()), double(m_toolbar->height()),
                            double(m_statusBar->height())};
    if (const auto placement = placePicture(ZoomLevel, QSizeF(m_picture2.size()), view))
        applyPlacement(*placement);
    m_image2->setVisible(true);
}

void Form1::applyPlacement(const Placement &placement)
{
    drawAt(QRectF(placement.whole));
    m_shared.DisplayScale = placement.displayScale;
    m_image2->setFrameRect(placement.frame);
    if (placement.zoomText)
        m_statusBar->setPanelText(5, *placement.zoomText);
    // The fit ratio is stored only at the fit level 4, so the other levels keep the ratio from the
    // last fit.
    if (ZoomLevel == 4)
        FitRatio = placement.fitRatio;
    for (const LevelCommands &commands : EnabledAtLevel) {
        if (commands.level != ZoomLevel)
            continue;
        for (int i = 0; i < 2; ++i) {
            m_commands->setButtonEnabled(commands.buttons[i], true);
            m_commands->setItemEnabled(QLatin1String(commands.items[i]), true);
        }
    }
}

void Form1::drawAt(const QRectF &target)
{
    // The surface is told it was drawn only when drawing succeeded.
    if (drawPictureOnto(m_surface->canvas(), m_picture2, target))
        m_surface->drawn();
}

void Form1::RedrawPictureAt(int left, int top)
{
    m_surface->Cls();
    const double scale = levelScale(ZoomLevel);
    // A zero scale leaves the cleared surface empty.
    if (scale == 0)
        return;
    // A 400x300 picture at scale 0.5 goes into a 200 by 150 rectangle at left+3, top+3.
    drawAt(QRectF(left + 3, top + 3, double(wholeNumber(m_picture2.width() * scale)),
                  double(wholeNumber(m_picture2.height() * scale))));
}

int Form1::GetViewHeight() const
{
    int height = m_surface->height();
    // isVisibleTo counts only the bars that would be visible with the window, so bars hidden for
    // full screen do not take away height.
    if (m_toolbar->isVisibleTo(this))
        height -= m_toolbar->height();
    if (m_statusBar->isVisibleTo(this))
        height -= m_statusBar->height();
    return height;
}

int Form1::GetViewWidth() const
{
    return m_file1->isVisibleTo(this) ? m_surface->width() - m_file1->width() : m_surface->width();
}

} // namespace tervolo
