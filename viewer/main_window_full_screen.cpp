// The in-window full screen: the main window becomes a bare picture area
// beside its list, in the same place and size, until Nor_screen.
#include "viewer/main_window.h"

#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/status_bar.h"

#include <QAction>
#include <QToolBar>

namespace tervolo {

void Form1::showBarMenus(bool shown)
{
    for (MenuItem menu :
         {MenuItem::menu1, MenuItem::Medit, MenuItem::Mview, MenuItem::Mzoom, MenuItem::Mtool, MenuItem::Mhelp})
        m_commands->item(menu)->setVisible(shown);
}

void Form1::enterWindowedFullScreen()
{
    // Set first: F2 and the popup decide by it, so the way back works even
    // when something below fails half-way.
    m_windowedFullScreen = true;
    showBarMenus(false);
    m_statusBar->hide();
    m_toolbar->hide();
    m_commands->item(MenuItem::Mpfull)->setText(QStringLiteral("Normal screen"));
    // The menu bar's strip goes with the next layout pass; the list keeps to
    // the client height then as well.
    m_file1->setGeometry(m_file1->x(), 0, m_file1->width(), m_surface->height());
}

void Form1::Nor_screen()
{
    if (!m_windowedFullScreen)
        return;
    // Cleared first, so that the tool window's closing cannot come back here.
    m_windowedFullScreen = false;
    Q_EMIT windowedFullScreenEnded();
    showBarMenus(true);
    SetMenuBitmaps();
    m_statusBar->show();
    // Both bars come back, whatever the user had chosen before.
    m_commands->item(MenuItem::Mpfull)->setText(QStringLiteral("&Full screen"));
    m_commands->item(MenuItem::Mvth)->setText(QStringLiteral("Toolbar hide"));
    m_commands->item(MenuItem::Mvsh)->setText(QStringLiteral("Statusbar hide"));
    m_toolbar->show();
    m_file1->setGeometry(m_file1->x(), m_toolbar->height(), m_file1->width(), GetViewHeight());
}

} // namespace tervolo
