#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QMenu;

namespace tervolo {

class FormTimer;
class PanelStatusBar;

// The menu bar's six menus by their place in it; the popup takes no place.
enum MenuPlace : int { FileMenu = 0, EditMenu, ViewMenu, ZoomMenu, ToolsMenu, HelpMenu };
inline constexpr int MenuPlaces = 6;

// The program's string table: the menu help texts by their ids (200 to 253);
// "" for an id it does not hold.
QString resourceString(int id);

// The help text of the item at a position (0-based, separators counted) of
// one of the six menus: the string 200 + 10 x menu + position, but for the
// View menu's last two items and the Tools menu's last three, whose texts
// are written out or stored elsewhere. "" for a separator, an unknown
// position or no item (-1).
QString menuHelpText(int menu, int position);

// While a menu of the menu bar is open, the status bar shows one line of
// help for the item under the mouse pointer, looked at every 100 ms; the
// panels come back when the menu closes.
class MenuHelp : public QObject {
    Q_OBJECT
public:
    MenuHelp(std::array<QMenu *, MenuPlaces> menus, PanelStatusBar &bar, FormTimer &timer, QObject *parent = nullptr);

    // A menu drops down: follow the pointer over it.
    void menuOpened(int menu);
    // One look at the pointer.
    void Timer2_Timer();
    // The text for TrackedSubMenu and HoveredMenuItem, in single-text mode.
    void StatusSimpleText();

    int TrackedSubMenu() const { return m_trackedSubMenu; }
    int HoveredMenuItem() const { return m_hoveredMenuItem; }

    // Where the pointer is, in screen coordinates; tests put it anywhere.
    void setPointerSource(std::function<QPoint()> source) { m_pointer = std::move(source); }

private:
    // The position under the pointer in the tracked menu, -1 for none.
    int itemUnderPointer() const;

    std::array<QMenu *, MenuPlaces> m_menus;
    PanelStatusBar &m_bar;
    FormTimer &m_timer;
    std::function<QPoint()> m_pointer;
    int m_trackedSubMenu = 0;
    // Kept from one opening to the next: a menu reopened with the pointer at
    // the position last seen shows nothing new until the pointer moves.
    int m_hoveredMenuItem = -1;
};

} // namespace tervolo
