// The main window's command groups: which commands a picture on show, a file
// that failed to load, a file that has gone, and the list position allow.
#include "viewer/main_window.h"

#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/frame_image.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QFileInfo>

namespace tervolo {

// For a file that is listed but cannot be shown, the commands that act on the file itself (buttons
// 15, 16, 20 and 21 and the Mprop to Mcoto items) stay on, while zooming, copying and printing go
// off and the frame is hidden.
void Form1::DisableViewCommands()
{
    for (int button : {8, 9, 10, 14})
        m_commands->setButtonEnabled(button, false);
    for (int button : {15, 16, 20, 21})
        m_commands->setButtonEnabled(button, true);
    m_commands->setButtonEnabled(28, false);
    for (const char *item : {"Mprop", "MEdel", "Mrena", "Mflop", "Mcoto"})
        m_commands->setItemEnabled(QLatin1String(item), true);
    for (const char *item : {"Zmore", "Znor", "Zless", "Mcopy", "Mprint"})
        m_commands->setItemEnabled(QLatin1String(item), false);
    m_image2->setVisible(false);
    // A file that cannot be measured keeps the size shown before.
    const QFileInfo info(CurrentFile);
    if (info.exists())
        m_fileSizeKB = kilobytesOf(info.size());
    // The size panel shows the new size, or the size kept from the last file that could be
    // measured.
    m_statusBar->setPanelText(4, sizePanelText(m_fileSizeKB));
}

// Switches the file commands and the frame together: true after a successful load, false when the
// file is missing.
void Form1::T_F1(bool state)
{
    for (int button : {15, 16, 20, 21})
        m_commands->setButtonEnabled(button, state);
    for (const char *item : {"Mcoto", "Mflop", "MEdel", "Mrena", "Mprop"})
        m_commands->setItemEnabled(QLatin1String(item), state);
    m_image2->setVisible(state);
}

// Each toolbar button changes together with its menu item, so the toolbar and the menu agree: 4
// with MTpre and 5 with MTnext.
void Form1::setNavigationButtons(bool previous, bool next)
{
    m_commands->setButtonEnabled(4, previous);
    m_commands->setItemEnabled(QStringLiteral("MTpre"), previous);
    m_commands->setButtonEnabled(5, next);
    m_commands->setItemEnabled(QStringLiteral("MTnext"), next);
}

void Form1::UpdateNavigationCommands()
{
    const int count = m_file1->ListCount();
    const int index = m_file1->ListIndex();
    // With 5 files, index 0 gives next only, index 4 gives previous only and index 2 gives both.
    // With 0 or 1 files, the slide show and both directions go off.
    const bool several = count > 1;
    m_commands->setButtonEnabled(6, several);
    m_commands->setItemEnabled(QStringLiteral("MTrun"), several);
    if (!several)
        setNavigationButtons(false, false);
    else if (index == 0)
        setNavigationButtons(false, true);
    else if (index == count - 1)
        setNavigationButtons(true, false);
    else
        setNavigationButtons(true, true);
}

void Form1::File_not_found()
{
    for (int button : {8, 9, 10, 14, 28})
        m_commands->setButtonEnabled(button, false);
    for (const char *item : {"Zmore", "Zless", "Znor", "Mcopy", "Mprint"})
        m_commands->setItemEnabled(QLatin1String(item), false);
    // T_F1 hides the frame and turns the file commands off; the frame is then also shrunk to 1 by
    // 1.
    T_F1(false);
    m_image2->setFrameSize(1, 1);
}

// Copy to the clipboard and print need a picture on show.
void Form1::setCopyAndPrint(bool on)
{
    m_commands->setButtonEnabled(14, on);
    m_commands->setButtonEnabled(28, on);
    m_commands->setItemEnabled(QStringLiteral("Mcopy"), on);
    m_commands->setItemEnabled(QStringLiteral("Mprint"), on);
}

} // namespace tervolo
