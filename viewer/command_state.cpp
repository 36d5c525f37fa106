/*
 * Turns viewer events into command states: a picture shown or missing, the position in the file
 * list, the zoom level drawn and the slide show running. Each change goes through
 * CommandSet::setEnabled, so a toolbar button and its menu twin always switch together. The view
 * buttons and the file buttons are handled as groups, and the file group switches together with
 * the Properties item and the frame's visibility. Some calls also touch the frame's size and the
 * size shown in the status panel.
 */
#include "viewer/command_state.h"

#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/frame_image.h"
#include "viewer/status_panels.h"
#include "viewer/status_texts.h"
#include "viewer/zoom_ladder.h"

#include <QAction>
#include <QFileInfo>

namespace tervolo {
namespace {

using B = ToolbarButton;

// View commands need a drawn picture; file commands need only a file.
constexpr B ViewButtons[] = {B::ZoomIn, B::ActualSize, B::ZoomOut, B::CopyToClipboard, B::Print};
constexpr B FileButtons[] = {B::CopyTo, B::CopyToFloppy, B::Delete, B::Rename};

// Keep leaves both the button and its twin as they are, as the ladder asks for zoom in at the fit
// level.
void setIf(CommandSet &commands, B button, Switch state)
{
    if (state != Switch::Keep)
        commands.setEnabled(button, state == Switch::On);
}

} // namespace

// The view commands go off while the file commands stay on, so the file can still be copied,
// deleted or renamed.
void CommandState::DisableViewCommands()
{
    for (B button : ViewButtons)
        m_commands.setEnabled(button, false);
    for (B button : FileButtons)
        m_commands.setEnabled(button, true);
    m_commands.setItemEnabled(MenuItem::Mprop, true);
    m_frame.setVisible(false);
    // A file that cannot be measured keeps the size shown before.
    const QFileInfo info(m_document.CurrentFile());
    if (info.exists())
        m_document.setFileSizeKB(kilobytesOf(info.size()));
    m_panels.showSize(m_document.FileSizeKB());
}

// The file commands, the Properties item and the frame are always switched together.
void CommandState::T_F1(bool state)
{
    for (B button : FileButtons)
        m_commands.setEnabled(button, state);
    m_commands.setItemEnabled(MenuItem::Mprop, state);
    m_frame.setVisible(state);
}

void CommandState::UpdateNavigationCommands(int listIndex, int listCount)
{
    // Example: with 3 files, index 0 gives previous off and next on, and index 2 the reverse; with
    // one file or none the slide show and both are off.
    const bool several = listCount > 1;
    m_commands.setEnabled(B::SlideShow, several);
    if (!several)
        setPreviousNext(false, false);
    else
        setPreviousNext(listIndex != 0, listIndex != listCount - 1);
}

void CommandState::File_not_found()
{
    for (B button : ViewButtons)
        m_commands.setEnabled(button, false);
    T_F1(false);
    m_frame.setFrameSize(1, 1);
}

// Unlike File_not_found, the three zoom commands keep their states; only copy and print among the
// view commands go off.
void CommandState::fileMissing()
{
    T_F1(false);
    m_frame.setFrameSize(1, 1);
    setCopyAndPrint(false);
}

void CommandState::setPreviousNext(bool previous, bool next)
{
    m_commands.setEnabled(B::PreviousImage, previous);
    m_commands.setEnabled(B::NextImage, next);
}

void CommandState::setCopyAndPrint(bool on)
{
    m_commands.setEnabled(B::CopyToClipboard, on);
    m_commands.setEnabled(B::Print, on);
}

void CommandState::enableFolderCommands()
{
    for (B button : {B::Refresh, B::Reload, B::ImageList, B::Thumbnails})
        m_commands.setEnabled(button, true);
    for (MenuItem menu : {MenuItem::Mpaint, MenuItem::Medit, MenuItem::Mzoom})
        m_commands.setItemEnabled(menu, true);
}

// The states come from the zoom ladder's table for the level just drawn.
void CommandState::zoomLevelDrawn(int level) { setZoomCommands(drawnLevelStates(level)); }

void CommandState::setZoomCommands(const ZoomCommandStates &states)
{
    setIf(m_commands, B::ZoomIn, states.zoomIn);
    setIf(m_commands, B::ActualSize, states.actualSize);
    setIf(m_commands, B::ZoomOut, states.zoomOut);
}

void CommandState::setAllZoomCommands(bool on)
{
    for (B button : {B::ZoomIn, B::ActualSize, B::ZoomOut})
        m_commands.setEnabled(button, on);
}

// The same "+-+" pattern the ladder gives at level 1.
void CommandState::firstPictureAtFullSize()
{
    m_commands.setEnabled(B::ZoomIn, true);
    m_commands.setEnabled(B::ZoomOut, true);
    m_commands.setEnabled(B::ActualSize, false);
}

void CommandState::showSlideShowRunning(bool running)
{
    // The screen saver is offered only while no slide show runs, and the item's caption names what
    // clicking it will do next.
    m_commands.setEnabled(B::ScreenSaver, !running);
    m_commands.setButtonValue(B::SlideShow, running ? 1 : 0);
    m_commands.item(MenuItem::MTrun)
        ->setText(running ? QStringLiteral("Slide show Stop") : QStringLiteral("Slide show Run"));
}

void CommandState::reloadOff() { m_commands.setEnabled(B::Reload, false); }

} // namespace tervolo
