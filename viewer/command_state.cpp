#include "viewer/command_state.h"

#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/frame_image.h"
#include "viewer/status_panels.h"
#include "viewer/status_texts.h"

#include <QAction>
#include <QFileInfo>

namespace tervolo {
namespace {

using B = ToolbarButton;

constexpr B ViewButtons[] = {B::ZoomIn, B::ActualSize, B::ZoomOut, B::CopyToClipboard, B::Print};
constexpr B FileButtons[] = {B::CopyTo, B::CopyToFloppy, B::Delete, B::Rename};

struct LevelCommands {
    int level;
    B buttons[2];
};

constexpr LevelCommands EnabledAtLevel[] = {
    {1, {B::ZoomIn, B::ZoomOut}},    {2, {B::ZoomIn, B::ActualSize}},  {3, {B::ActualSize, B::ZoomOut}},
    {5, {B::ZoomIn, B::ActualSize}}, {6, {B::ActualSize, B::ZoomOut}},
};

} // namespace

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

void CommandState::T_F1(bool state)
{
    for (B button : FileButtons)
        m_commands.setEnabled(button, state);
    m_commands.setItemEnabled(MenuItem::Mprop, state);
    m_frame.setVisible(state);
}

void CommandState::UpdateNavigationCommands(int listIndex, int listCount)
{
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

void CommandState::zoomLevelDrawn(int level)
{
    for (const LevelCommands &commands : EnabledAtLevel) {
        if (commands.level != level)
            continue;
        for (B button : commands.buttons)
            m_commands.setEnabled(button, true);
    }
}

void CommandState::firstPictureAtFullSize()
{
    m_commands.setEnabled(B::ZoomIn, true);
    m_commands.setEnabled(B::ZoomOut, true);
    m_commands.setEnabled(B::ActualSize, false);
}

void CommandState::showSlideShowRunning(bool running)
{
    m_commands.setEnabled(B::ScreenSaver, !running);
    m_commands.setButtonValue(B::SlideShow, running ? 1 : 0);
    m_commands.item(MenuItem::MTrun)
        ->setText(running ? QStringLiteral("Slide show Stop") : QStringLiteral("Slide show Run"));
}

void CommandState::reloadOff() { m_commands.setEnabled(B::Reload, false); }

} // namespace tervolo
