// Stepping through the folder's pictures and the timed slide show.
#include "viewer/main_window.h"

#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QAction>
#include <QPixmap>

namespace tervolo {

// The show counts as running exactly while timer 1 is enabled. setSlideShow is the only code shown
// here that switches it.
bool Form1::slideShowRunning() const { return m_timer1->isEnabled(); }

// Moves one picture forward and loads it once with Pic_sub while list clicks are suppressed. At
// the last picture nothing is loaded, but the buttons are still set: next (button 5) is turned off
// at the end, and previous (button 4) is turned on whenever the list is not empty.
void Form1::MTnext_Click()
{
    if (m_loading)
        return;
    // A running show keeps its own suppression, so that its later steps
    // still load once each.
    const qint16 suppressed = m_suppressListClick;
    m_suppressListClick = 1;
    const int count = m_file1->ListCount();
    if (count != 0) {
        if (m_file1->ListIndex() < count - 1) {
            m_file1->setListIndex(m_file1->ListIndex() + 1);
            Pic_sub();
        }
        if (m_file1->ListIndex() == count - 1) {
            m_commands->setButtonEnabled(5, false);
            m_commands->setItemEnabled(QStringLiteral("MTnext"), false);
        }
        m_commands->setButtonEnabled(4, true);
        m_commands->setItemEnabled(QStringLiteral("MTpre"), true);
    }
    // Outside a show the suppression is cleared, so a later list click loads normally. During a
    // show the value from before this call is restored.
    m_suppressListClick = slideShowRunning() ? suppressed : 0;
}

// Nothing is suppressed here. Pic_sub runs only while the list is hidden and the previous button
// was enabled before the step, so a press made with previous already off reloads nothing. Reaching
// index 0 turns previous off, and next is always turned on afterwards.
void Form1::MTpre_Click()
{
    if (m_loading || m_file1->ListCount() == 0)
        return;
    const bool previousWasEnabled = m_commands->buttonEnabled(4);
    if (m_file1->ListIndex() > 0)
        m_file1->setListIndex(m_file1->ListIndex() - 1);
    if (previousWasEnabled && !m_file1->isVisibleTo(this))
        Pic_sub();
    if (m_file1->ListIndex() == 0) {
        m_commands->setButtonEnabled(4, false);
        m_commands->setItemEnabled(QStringLiteral("MTpre"), false);
    }
    m_commands->setButtonEnabled(5, true);
    m_commands->setItemEnabled(QStringLiteral("MTnext"), true);
}

// Rereads the folder and goes to the first picture, loading it only while the list is hidden; an
// empty folder clears the view instead. Previous always ends up off. Next and slide show (buttons
// 5 and 6) need at least two pictures, so a folder with one file leaves both off.
void Form1::Mref_Click()
{
    m_file1->Refresh();
    const int count = m_file1->ListCount();
    if (count != 0) {
        m_file1->setListIndex(0);
        if (!m_file1->isVisibleTo(this))
            Pic_sub();
    } else {
        showEmptyFolder();
    }
    m_commands->setButtonEnabled(4, false);
    m_commands->setItemEnabled(QStringLiteral("MTpre"), false);
    const bool several = count > 1;
    for (int button : {5, 6})
        m_commands->setButtonEnabled(button, several);
    m_commands->setItemEnabled(QStringLiteral("MTnext"), several);
    m_commands->setItemEnabled(QStringLiteral("MTrun"), several);
}

void Form1::Mload_Click() { Pic_sub(); }

// A folder refreshed to nothing shows nothing: no picture of a file that has
// gone, and no commands for it.
void Form1::showEmptyFolder()
{
    m_picture2 = Picture();
    m_surface->Cls();
    File_not_found();
    for (int panel : {2, 3, 4, 5, 6})
        m_statusBar->setPanelText(panel, QString());
    m_statusBar->setPanelPicture(3, QPixmap());
    m_statusBar->setPanelText(1, positionPanelText(-1, 0));
    m_commands->setButtonEnabled(26, false);
    m_commands->setItemEnabled(QStringLiteral("Mload"), false);
}

// Button 6's value holds the show's state before this click: 0 starts the show and any other value
// stops it. Toolbar1_ButtonClick undoes the button's own flip first, so this reading holds for
// toolbar clicks too.
void Form1::MTrun_Click()
{
    if (m_file1->ListCount() == 0)
        return;
    setSlideShow(m_commands->buttonValue(6) == 0);
}

// Keeps the timer, the list-click suppression, button 6's value and the item's text in step. The
// screen saver item and button 1 are unavailable while the show runs.
void Form1::setSlideShow(bool on)
{
    m_timer1->setEnabled(on);
    m_suppressListClick = on ? 1 : 0;
    m_commands->setItemEnabled(QStringLiteral("Msaver"), !on);
    m_commands->setButtonEnabled(1, !on);
    m_commands->setButtonValue(6, on ? 1 : 0);
    m_commands->item(QStringLiteral("MTrun"))->setText(on ? QStringLiteral("Slide show Stop")
                                                          : QStringLiteral("Slide show Run"));
}

// A tick that arrives during a load is skipped.
void Form1::Timer1_Timer()
{
    if (m_loading)
        return;
    const int count = m_file1->ListCount();
    // A folder refreshed to empty has nothing to show: the show ends.
    if (count == 0) {
        setSlideShow(false);
        return;
    }
    const int index = m_file1->ListIndex();
    // The show wraps around from the last picture to the first. With 5 pictures, index 4 goes to
    // 0, which then turns previous off and next on.
    m_file1->setListIndex(index < count - 1 ? index + 1 : 0);
    const int now = m_file1->ListIndex();
    setNavigationButtons(now != 0, now != count - 1);
    Pic_sub();
}

// Pauses a running show for this object's lifetime. The destructor restarts it only if this object
// stopped it and nothing has restarted it in the meantime.
SlideShowPause::SlideShowPause(Form1 *main)
{
    if (main)
        pause(main);
}

SlideShowPause::~SlideShowPause() { resume(); }

void SlideShowPause::pause(Form1 *main)
{
    m_main = main;
    if (m_main && m_main->slideShowRunning()) {
        // Uses the same path as the menu command, so button 6 and the item's text follow the stop.
        // A show that is not running is left alone and not marked as paused.
        m_main->MTrun_Click();
        m_paused = true;
    }
}

void SlideShowPause::resume()
{
    if (m_paused && m_main && !m_main->slideShowRunning())
        m_main->MTrun_Click();
    // Cleared in every case, so a second resume does nothing.
    m_paused = false;
}

} // namespace tervolo
