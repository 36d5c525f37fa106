// The main window's menus: the menu bar and the popup on the command set,
// the menu help, the menu bitmaps, and the small commands of the menus.
#include "viewer/main_window.h"

#include "core/help_window.h"
#include "core/shell_routines.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/key_codes.h"
#include "platform/shell/desktop_applications.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/menu_bar.h"
#include "viewer/menu_bitmaps.h"
#include "viewer/menu_help.h"
#include "viewer/popup_menu.h"
#include "viewer/slide_show.h"
#include "viewer/status_bar.h"
#include "viewer/tools_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace tervolo {

void Form1::buildMenus()
{
    m_menus = new MenuBar(*menuBar(), *m_commands, *this);
    m_menuHelp = new MenuHelp(m_menus->barMenus(), *m_statusBar, *m_timer2, this);
    // Mtool_Click calls menuOpened(ToolsMenu) itself, so each place starts the hover help once,
    // and the tools items are recomputed before that help starts.
    connect(m_menus, &MenuBar::menuOpened, this, [this](int place) {
        if (place == ToolsMenu)
            Mtool_Click();
        else
            m_menuHelp->menuOpened(place);
    });
    // This is the default source of desktop applications. setDesktopApplications can replace it
    // later, and Mtool_Click uses whichever source is held when the tools menu opens.
    m_desktopApplications = std::make_shared<XdgApplications>();
    connect(m_surface, &DrawingSurface::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position) {
                Form_MouseDown(button, formShiftMask(modifiers), position);
            });
}

void Form1::wireMenuCommands()
{
    wirePopupCommands(*m_commands);
    m_commands->setHandler(MenuItem::Mexit, [this] { Mexit_Click(); });
    m_commands->setHandler(MenuItem::Mfeed, [this] { Mfeed_Click(); });
    m_commands->setHandler(MenuItem::MHT, [this] { MHT_Click(); });
    m_commands->setHandler(MenuItem::Mvth, [this] { Mvth_Click(); });
    m_commands->setHandler(MenuItem::Mvsh, [this] { Mvsh_Click(); });
}

void Form1::setDesktopApplications(std::shared_ptr<const DesktopApplications> applications)
{
    m_desktopApplications = std::move(applications);
}

// Only the right button acts. The popup's item states are copied from the command set first, so
// that it matches the menus. It then opens at the press point, mapped from surface to screen
// coordinates. The shift argument is ignored.
void Form1::Form_MouseDown(Qt::MouseButton button, int, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    copyPopupStates(*m_commands);
    m_menus->menu(MenuItem::popy)->popup(m_surface->mapToGlobal(position));
}

// The slide show stops while the tools menu is open. The tools items are worked out afresh on each
// opening from the caption, the desktop applications and the platform, and the edit program found
// is kept for the edit command.
void Form1::Mtool_Click()
{
    m_menuHelp->menuOpened(ToolsMenu);
    m_slideShow->stop();
    const ToolsMenuState state = toolsMenuState(Caption(), *m_desktopApplications, PlatformIdentifier);
    m_editVerbProgram = state.editProgram;
    applyToolsMenuState(*m_commands, state);
}

// The road of the close box, so that the window's settings and the start-up
// switches are kept.
void Form1::Mexit_Click() { close(); }

void Form1::Mfeed_Click()
{
    // Passes a mailto link, built from the feedback address macro, to RunFile with an empty second
    // argument.
    RunFile(this, QStringLiteral("mailto:") + QStringLiteral(TERVOLO_FEEDBACK_ADDRESS), QString());
}

void Form1::MHT_Click() { ShowHelpTopic(QString()); }

// Visibility is set before any height is read, so both the list's top (the toolbar's height, or 0)
// and GetViewHeight reflect the new layout. The item's text names the action the next click will
// take.
void Form1::Mvth_Click()
{
    const bool shown = m_toolbar->isHidden();
    m_toolbar->setVisible(shown);
    m_commands->item(MenuItem::Mvth)->setText(shown ? QStringLiteral("Toolbar hide") : QStringLiteral("Toolbar show"));
    m_file1->move(m_file1->x(), shown ? m_toolbar->height() : 0);
    m_file1->resize(m_file1->width(), GetViewHeight());
}

// Only the list's height changes here; its top stays where the toolbar put it.
void Form1::Mvsh_Click()
{
    const bool shown = m_statusBar->isHidden();
    m_statusBar->setVisible(shown);
    m_commands->item(MenuItem::Mvsh)
        ->setText(shown ? QStringLiteral("Statusbar hide") : QStringLiteral("Statusbar show"));
    m_file1->resize(m_file1->width(), GetViewHeight());
}

void Form1::StatusSimpleText() { m_menuHelp->StatusSimpleText(); }

void Form1::SetMenuBitmaps()
{
    // The cell that the style gives a menu item's picture, in the screen's
    // own pixels, so that a sharper screen takes a larger set.
    const QMenu *menu = m_menus->menu(MenuItem::menu1);
    // For example, a 16-pixel icon metric at ratio 1.5 gives a 24-pixel cell, which
    // chooseMenuBitmaps maps to the 16-pixel set because 24 is below 25.
    const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    const double ratio = devicePixelRatioF();
    const int cell = int(wholeNumber(side * ratio));
    tervolo::SetMenuBitmaps(*m_commands, QSize(cell, cell), ratio);
}

} // namespace tervolo
