/*
 * Moves the file list's selection and has the loader load the picture, keeping the Previous and
 * Next buttons in step with the list's ends. The show runs while the form timer is enabled.
 * setRunning switches the timer, list-click suppression, neighbour wrapping and the shown state
 * together. SlideShowPause toggles the show through MTrun_Click.
 */
#include "viewer/slide_show.h"

#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/command_state.h"
#include "viewer/load_controller.h"

namespace tervolo {

bool SlideShow::running() const { return m_parts.timer.isEnabled(); }

void SlideShow::MTnext_Click()
{
    if (m_loader.loading())
        return;
    FileListBox &list = m_parts.list;
    // A running show keeps its own suppression, so that its later steps
    // still load once each.
    const qint16 suppressed = m_loader.SuppressListClick();
    // Set to 1 while the index moves and the picture loads, then put back to 0, or to the saved
    // value while a show runs.
    m_loader.setSuppressListClick(1);
    const int count = list.ListCount();
    if (count != 0) {
        if (list.ListIndex() < count - 1) {
            list.setListIndex(list.ListIndex() + 1);
            m_loader.Pic_sub();
        }
        // Checked after the step, so reaching the last file disables Next; a press already at the
        // end loads nothing but still enables Previous.
        if (list.ListIndex() == count - 1)
            m_commands.setEnabled(ToolbarButton::NextImage, false);
        m_commands.setEnabled(ToolbarButton::PreviousImage, true);
    }
    m_loader.setSuppressListClick(running() ? suppressed : 0);
}

void SlideShow::MTpre_Click()
{
    FileListBox &list = m_parts.list;
    if (m_loader.loading() || list.ListCount() == 0)
        return;
    // Read before the step: the picture loads only when Previous was enabled and the list is not
    // showing.
    const bool previousWasEnabled = m_commands.buttonEnabled(ToolbarButton::PreviousImage);
    if (list.ListIndex() > 0)
        list.setListIndex(list.ListIndex() - 1);
    if (previousWasEnabled && !list.isVisibleTo(&m_parts.window))
        m_loader.Pic_sub();
    if (list.ListIndex() == 0)
        m_commands.setEnabled(ToolbarButton::PreviousImage, false);
    m_commands.setEnabled(ToolbarButton::NextImage, true);
}

void SlideShow::Mref_Click()
{
    FileListBox &list = m_parts.list;
    list.Refresh();
    const int count = list.ListCount();
    if (count != 0) {
        list.setListIndex(0);
        if (!list.isVisibleTo(&m_parts.window))
            m_loader.Pic_sub();
    } else {
        m_loader.showEmptyFolder();
    }
    m_commands.setEnabled(ToolbarButton::PreviousImage, false);
    // Next and the slide show are enabled only with two or more files; Previous is off because the
    // first file is selected.
    const bool several = count > 1;
    m_commands.setEnabled(ToolbarButton::NextImage, several);
    m_commands.setEnabled(ToolbarButton::SlideShow, several);
}

void SlideShow::MTrun_Click()
{
    if (m_parts.list.ListCount() == 0)
        return;
    // A button value of 0 means stopped, so the press starts the show; any other value stops it.
    setRunning(m_commands.buttonValue(ToolbarButton::SlideShow) == 0);
}

void SlideShow::start()
{
    if (!running() && m_parts.list.ListCount() != 0)
        setRunning(true);
}

void SlideShow::stop()
{
    if (running())
        setRunning(false);
}

void SlideShow::setRunning(bool on)
{
    m_parts.timer.setEnabled(on);
    m_loader.setSuppressListClick(on ? 1 : 0);
    m_loader.setNeighboursWrap(on);
    m_state.showSlideShowRunning(on);
}

void SlideShow::Timer1_Timer()
{
    if (m_loader.loading())
        return;
    FileListBox &list = m_parts.list;
    const int count = list.ListCount();
    // A folder refreshed to empty has nothing to show: the show ends.
    if (count == 0) {
        setRunning(false);
        return;
    }
    const int index = list.ListIndex();
    // Wraps from the last file to the first: with 5 files, index 4 goes to 0, which disables
    // Previous and enables Next.
    list.setListIndex(index < count - 1 ? index + 1 : 0);
    const int now = list.ListIndex();
    m_state.setPreviousNext(now != 0, now != count - 1);
    m_loader.Pic_sub();
}

SlideShowPause::SlideShowPause(SlideShow *show)
{
    if (show)
        pause(show);
}

SlideShowPause::~SlideShowPause() { resume(); }

void SlideShowPause::pause(SlideShow *show)
{
    m_show = show;
    if (m_show && m_show->running()) {
        // Marked as paused only when this call stopped the show, so resume restarts nothing it did
        // not stop.
        m_show->MTrun_Click();
        m_paused = true;
    }
}

void SlideShowPause::resume()
{
    // A show that has been restarted elsewhere, or whose object is gone (QPointer then holds
    // null), is left alone.
    if (m_paused && m_show && !m_show->running())
        m_show->MTrun_Click();
    m_paused = false;
}

} // namespace tervolo
