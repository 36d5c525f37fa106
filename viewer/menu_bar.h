#pragma once

#include "viewer/commands.h"
#include "viewer/menu_help.h"

#include <QObject>
#include <QPointer>

#include <array>

class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace tervolo {

class CommandSet;

// The main window's menus on the command set's actions: the six menus of the
// menu bar with their submenus, in the order, with the separators, of the
// command table, and the popup menu, which the menu bar never shows. The
// menu bar hides itself while all six menus are hidden, so that it keeps no
// empty strip and no keys.
class MenuBar : public QObject {
    Q_OBJECT
public:
    MenuBar(QMenuBar &bar, CommandSet &commands, QWidget &window);

    // The menu of a menu item, a submenu or the popup; nullptr for an item
    // that holds no others.
    QMenu *menu(MenuItem item) const;
    // The six menus by their place in the menu bar.
    std::array<QMenu *, MenuPlaces> barMenus() const;

Q_SIGNALS:
    // One of the six menus drops down.
    void menuOpened(int place);

private:
    void showBarWhileAMenuIsShown();
    void menuShown();
    void giveKeysBack();

    QMenuBar &m_bar;
    CommandSet &m_commands;
    std::array<QMenu *, MenuItemCount> m_menus{};
    // The widget that had the keys when a menu dropped down.
    QPointer<QWidget> m_keysHolder;
};

} // namespace tervolo
