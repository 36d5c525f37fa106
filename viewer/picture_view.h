#pragma once

#include "platform/picture/picture_loader.h"

#include <QRectF>

class QToolBar;
class QWidget;

namespace tervolo {

class CommandState;
class DrawingSurface;
class FileListBox;
class FrameImage;
class StatusPanels;
class ViewerDocument;
struct Placement;
struct SharedState;
struct ViewGeometry;

// Draws the document's picture on the window's surface at its zoom level,
// with the frame around it, the zoom panel, the display scale and the zoom
// commands that the level allows.
class PictureView {
public:
    struct Parts {
        QWidget &window;
        DrawingSurface &surface;
        FrameImage &frame;
        const FileListBox &list;
        const QToolBar &toolbar;
        const QWidget &statusBar;
    };
    PictureView(Parts parts, ViewerDocument &document, SharedState &shared, StatusPanels &panels,
                CommandState &commands)
        : m_parts(parts), m_document(document), m_shared(shared), m_panels(panels), m_commands(commands)
    {
    }

    enum class Pixels {
        Copied,
        // For a drawing that another replaces before the window is painted:
        // every value, panel and command as the drawing leaves them, no
        // pixel decoded or copied for nothing.
        Skipped,
    };
    // Draws at the zoom level; at level 0 only the frame shows where it was.
    void Select_sub(Pixels pixels = Pixels::Copied);
    // What a load asks of the loader for a picture to be drawn at `zoomLevel`:
    // at the fit level the box it is fitted into, so that no more pixels are
    // decoded than are drawn; every pixel at the other levels.
    PictureRequest requestFor(int zoomLevel) const;
    // Draws at a fixed level with the corner at (left, top), changing nothing else.
    void RedrawPictureAt(int left, int top);
    // Clears the surface.
    void clear();
    // The client area left by the visible toolbar and status bar, and by the
    // visible list.
    int GetViewHeight() const;
    int GetViewWidth() const;

private:
    ViewGeometry geometry() const;
    void applyPlacement(const Placement &placement, Pixels pixels);
    void drawAt(const QRectF &target);

    Parts m_parts;
    ViewerDocument &m_document;
    SharedState &m_shared;
    StatusPanels &m_panels;
    CommandState &m_commands;
};

} // namespace tervolo
