/*
 * Shows a one-line help text in the status bar for the menu item under the mouse pointer.
 * menuOpened records which bar menu dropped down and starts the timer. On each tick the item under
 * the pointer is found and, when it changes, its text goes into the bar's simple mode. Once the
 * menu has closed, the timer stops and the bar leaves simple mode. Texts come from an id of 200 +
 * 10 × menu place + position, with the exceptions table checked first.
 */
#include "viewer/menu_help.h"

#include "platform/forms/form_timer.h"
#include "viewer/status_bar.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <iterator>

namespace tervolo {
namespace {

struct StringResource {
    int id;
    const char *text;
};

constexpr StringResource Strings[] = {
    {200, "Open an existing image file"},
    {202, "Displays full page"},
    {203, "Changes the page layout"},
    {204, "Prints the image and sets printing options"},
    {206, "Displays properties of the image file"},
    {208, "Quit from this application"},
    {210, "Copy file to clipboard"},
    {211, "Copy file from one folder to another"},
    {212, "Copy file to removal disk"},
    {214, "Send Image to recycle bin"},
    {216, "Rename Image file"},
    {220, "Show or hide toolbar"},
    {221, "Show or hide statusbar"},
    {223, "Displays several images(up to 25) at a time"},
    {224, "Displays a list of image files for the current folder"},
    {226, "Toggle full screen mode"},
    {228, "Run a application defined screen saver"},
    {230, "Increase magnification"},
    {231, "Decrease magnification"},
    {232, "Show the image at 100% magnification"},
    {240, "Start or stop slide show       Shortcut Key: Pause"},
    {241, "Show the next image in the image sequence   Shortcut Key: Space"},
    {242, "Show the previous image in the image sequence   Shortcut Key: Backspace"},
    {244, "Use the image for desktop wallpaper"},
    {246, "Open the image file with other application"},
    {248, "De-Compress files which are compressed by this program"},
    {250, "Displays detail information about the developer"},
    {251, "Displays program information,version number"},
    {252, "Open mail application to send feedback to developer"},
    {253, "Displays help"},
};

// The items whose text is not the string of their position: Tools' KYV file
// sits where De-compression's string would be, and the items past the
// ninth position have no string of their own.
struct HelpException {
    int menu;
    int position;
    int id; // 0 for a text written out
    const char *text;
};

constexpr HelpException Exceptions[] = {
    {ViewMenu, 10, 0, "Refresh the image list according to the current position of the folder"},
    {ViewMenu, 11, 0, "Reopen the image file"},
    {ToolsMenu, 8, 0, "Create or decode KYV file and also change password"},
    {ToolsMenu, 10, 248, nullptr},
    {ToolsMenu, 12, 0, "Customize by various software options"},
};

} // namespace

// A linear lookup. An id missing from the table, such as 201 or 205, gives an empty string.
QString resourceString(int id)
{
    const auto found =
        std::find_if(std::begin(Strings), std::end(Strings), [id](const StringResource &s) { return s.id == id; });
    return found == std::end(Strings) ? QString() : QString::fromLatin1(found->text);
}

// Exceptions win at any position. Otherwise positions 0 to 9 map to ids, so menu place 2 at
// position 3 gives id 223. Anything else, including the -1 for no item, gives empty text.
QString menuHelpText(int menu, int position)
{
    for (const HelpException &exception : Exceptions) {
        if (exception.menu == menu && exception.position == position)
            return exception.text ? QString::fromLatin1(exception.text) : resourceString(exception.id);
    }
    if (menu < 0 || menu >= MenuPlaces || position < 0 || position > 9)
        return {};
    return resourceString(200 + 10 * menu + position);
}

// The pointer's position is read through a stored function, set here to the global cursor
// position.
MenuHelp::MenuHelp(std::array<QMenu *, MenuPlaces> menus, PanelStatusBar &bar, FormTimer &timer, QObject *parent)
    : QObject(parent), m_menus(menus), m_bar(bar), m_timer(timer), m_pointer([] { return QCursor::pos(); })
{
    connect(&m_timer, &FormTimer::timeout, this, &MenuHelp::Timer2_Timer);
}

void MenuHelp::menuOpened(int menu)
{
    m_trackedSubMenu = menu;
    m_timer.setEnabled(true);
}

// The position counts every action of the menu, separators included, because it is the index in
// actions(). A hidden menu, or a pointer over no item, gives -1.
int MenuHelp::itemUnderPointer() const
{
    const QMenu *menu = m_menus.at(std::size_t(m_trackedSubMenu));
    if (!menu->isVisible())
        return -1;
    const QAction *action = menu->actionAt(menu->mapFromGlobal(m_pointer()));
    return action ? int(menu->actions().indexOf(action)) : -1;
}

void MenuHelp::Timer2_Timer()
{
    const int item = itemUnderPointer();
    // The text is rewritten only when the hovered item changes, not on every tick.
    if (item != m_hoveredMenuItem) {
        m_hoveredMenuItem = item;
        StatusSimpleText();
    }
    // Checked after the text update, so the tick that finds the menu closed first records -1 and
    // then clears the text and leaves simple mode.
    if (!m_menus.at(std::size_t(m_trackedSubMenu))->isVisible()) {
        m_timer.setEnabled(false);
        m_bar.setSimpleText(QString());
        m_bar.setSimple(false);
    }
}

// Also called through the window. It shows the text for the tracked menu and the last hovered
// item, and it switches simple mode on.
void MenuHelp::StatusSimpleText()
{
    m_bar.setSimple(true);
    m_bar.setSimpleText(menuHelpText(m_trackedSubMenu, m_hoveredMenuItem));
}

} // namespace tervolo
