#pragma once

#include <QtGlobal>

namespace tervolo {

class CommandSet;
class FrameImage;
class StatusPanels;
class ViewerDocument;
struct ZoomCommandStates;

// Which commands the shown picture allows: the groups that are switched
// together when the picture, the file or the list position changes. Each
// command is a toolbar button and its menu twin, switched as a pair.
class CommandState {
public:
    CommandState(CommandSet &commands, FrameImage &frame, StatusPanels &panels, ViewerDocument &document)
        : m_commands(commands), m_frame(frame), m_panels(panels), m_document(document)
    {
    }

    // A file that failed to load as a picture: it can still be copied,
    // deleted, renamed and inspected, not zoomed, copied out or printed.
    void DisableViewCommands();
    // The file commands, and the frame around the picture.
    void T_F1(bool state);
    // Previous, next and the slide show from the list position.
    void UpdateNavigationCommands(int listIndex, int listCount);
    // The file on show has gone: every picture command off, no frame left.
    void File_not_found();

    // The selected file turned out missing: no file commands, no frame,
    // nothing to copy out or print.
    void fileMissing();

    void setPreviousNext(bool previous, bool next);
    // Copy to the clipboard and print need a picture on show.
    void setCopyAndPrint(bool on);
    // The commands that need a folder on show and a picture seen at least once.
    void enableFolderCommands();
    // The zoom commands that lead on from a fixed level (the rest stay).
    void zoomLevelDrawn(int level);
    void setZoomCommands(const ZoomCommandStates &states);
    // Zoom in, zoom out and normal size together.
    void setAllZoomCommands(bool on);
    // The first picture shows at 100%: zoom in and out, not back to 100%.
    void firstPictureAtFullSize();
    void showSlideShowRunning(bool running);
    // An emptied folder has nothing to reload.
    void reloadOff();

private:
    CommandSet &m_commands;
    FrameImage &m_frame;
    StatusPanels &m_panels;
    ViewerDocument &m_document;
};

} // namespace tervolo
