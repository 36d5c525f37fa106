// The zoom commands, the file-list pane and dragging the picture: with the
// list shown the picture is fitted and stays put; without it the zoom steps
// between 25% and 400% and the picture can be dragged by its frame.
#include "viewer/main_window.h"

#include "core/resource_pictures.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/key_codes.h"
#include "viewer/command_set.h"
#include "viewer/command_state.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/picture_view.h"
#include "viewer/status_panels.h"
#include "viewer/zoom_ladder.h"

#include <QAction>
#include <QFrame>

namespace tervolo {
namespace {

constexpr qint16 FullSize = 1;
constexpr int DragPointer = 24;

} // namespace

void Form1::wireZoomCommands()
{
    m_commands->setHandler(MenuItem::Zmore, [this] { Zmore_Click(); });
    m_commands->setHandler(MenuItem::Zless, [this] { Zless_Click(); });
    m_commands->setHandler(MenuItem::Znor, [this] { Znor_Click(); });
    m_commands->setHandler(MenuItem::Vlist, [this] { Vlist_Click(); });
    connect(m_image2, &FrameImage::mouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
                   const QPointF &position) { Image2_MouseDown(button, held, formShiftMask(modifiers), position); });
    connect(m_image2, &FrameImage::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPointF &position) {
                Image2_MouseUp(button, formShiftMask(modifiers), position);
            });
}

void Form1::Zmore_Click() { zoom(ZoomCommand::ZoomIn); }
void Form1::Zless_Click() { zoom(ZoomCommand::ZoomOut); }
void Form1::Znor_Click() { zoom(ZoomCommand::Normal); }

// At the fit level, or before any picture, the level stays; the picture is
// drawn again and the commands still take the states of the command.
void Form1::zoom(ZoomCommand command)
{
    m_view->clear();
    const ZoomStep step = zoomStep(ZoomLevel(), command);
    m_document->setZoomLevel(step.level);
    if (step.zoomText)
        m_panels->showZoom(*step.zoomText);
    Select_sub();
    m_state->setZoomCommands(step.states);
}

void Form1::Vlist_Click()
{
    const bool show = m_commands->buttonValue(ToolbarButton::ImageList) == 0;
    m_file1->setVisible(show);
    m_frame1->setVisible(show);
    m_view->clear();
    m_commands->setButtonValue(ToolbarButton::ImageList, show ? 1 : 0);
    m_document->setZoomLevel(show ? FitLevel : FullSize);
    const bool held = !Picture2().isEmpty();
    if (held)
        Select_sub();
    m_commands->item(MenuItem::Vlist)->setText(show ? QStringLiteral("No image list") : QStringLiteral("Image list"));
    if (show) {
        m_state->setAllZoomCommands(false);
        m_image2->unsetCursor();
        return;
    }
    if (held)
        m_state->setZoomCommands({Switch::On, Switch::Keep, Switch::On});
    m_panels->showZoom(*levelPercentText(FullSize));
    m_image2->setCursor(customPointer(DragPointer));
}

// Every press reaches the window's own handler first, so that the right
// button opens the popup over the picture too.
void Form1::Image2_MouseDown(Qt::MouseButton button, Qt::MouseButtons held, int shift, const QPointF &position)
{
    Form_MouseDown(button, shift, m_image2->mapTo(m_surface, position.toPoint()));
    m_drag.press(button, held, ZoomLevel(), position, m_image2->frameRect().topLeft());
}

// The zoom, the display scale and the commands stay; the next drawing at a
// level centres the picture again.
void Form1::Image2_MouseUp(Qt::MouseButton, int, const QPointF &position)
{
    const std::optional<QPoint> corner = m_drag.release(ZoomLevel(), position);
    if (!corner)
        return;
    m_image2->setFrameRect(QRectF(QPointF(*corner), m_image2->frameRect().size()));
    RedrawPictureAt(corner->x(), corner->y());
}

} // namespace tervolo
