#include "viewer/menu_bar.h"

#include "viewer/command_set.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace tervolo {
namespace {

constexpr MenuItem BarMenus[MenuPlaces] = {MenuItem::menu1, MenuItem::Medit, MenuItem::Mview,
                                           MenuItem::Mzoom, MenuItem::Mtool, MenuItem::Mhelp};

} // namespace

MenuBar::MenuBar(QMenuBar &bar, CommandSet &commands, QWidget &window)
    : QObject(&window), m_bar(bar), m_commands(commands)
{
    for (const MenuItemSpec &spec : menuItems()) {
        QAction *action = commands.item(spec.item);
        if (spec.parent) {
            QMenu *holder = m_menus.at(std::size_t(*spec.parent));
            if (spec.separatorBefore)
                holder->addSeparator();
            holder->addAction(action);
        }
        if (!isMenu(spec.item))
            continue;
        // The item's own action opens the menu, so that switching or hiding
        // the item switches or hides the menu.
        auto *menu = new QMenu(&window);
        action->setMenu(menu);
        m_menus.at(std::size_t(spec.item)) = menu;
    }
    for (int place = 0; place < MenuPlaces; ++place) {
        QAction *action = commands.item(BarMenus[place]);
        bar.addAction(action);
        QMenu *menu = m_menus.at(std::size_t(BarMenus[place]));
        connect(menu, &QMenu::aboutToShow, this, [this, place] {
            menuShown();
            Q_EMIT menuOpened(place);
        });
        // The menu bar takes the keys only after the menu has gone.
        connect(menu, &QMenu::aboutToHide, this, &MenuBar::giveKeysBack, Qt::QueuedConnection);
        connect(action, &QAction::changed, this, &MenuBar::showBarWhileAMenuIsShown);
    }
}

QMenu *MenuBar::menu(MenuItem item) const { return m_menus.at(std::size_t(itemSpec(item).item)); }

std::array<QMenu *, MenuPlaces> MenuBar::barMenus() const
{
    std::array<QMenu *, MenuPlaces> menus{};
    for (int place = 0; place < MenuPlaces; ++place)
        menus.at(std::size_t(place)) = menu(BarMenus[place]);
    return menus;
}

void MenuBar::menuShown()
{
    // Moving from menu to menu, the menu bar holds the keys already.
    QWidget *holder = QApplication::focusWidget();
    if (holder != &m_bar)
        m_keysHolder = holder;
}

// After Escape Qt keeps the menu bar in its keyboard mode, where Space opens
// the menu again instead of stepping the pictures. A command, or another
// menu of the bar dropping down, leaves nothing to give back.
void MenuBar::giveKeysBack()
{
    if (QApplication::activePopupWidget() || !m_bar.hasFocus())
        return;
    if (m_keysHolder && m_keysHolder->isVisible() && m_keysHolder->isEnabled())
        m_keysHolder->setFocus(Qt::OtherFocusReason);
    else
        m_bar.clearFocus();
}

void MenuBar::showBarWhileAMenuIsShown()
{
    bool shown = false;
    for (MenuItem menu : BarMenus)
        shown = shown || m_commands.item(menu)->isVisible();
    if (m_bar.isHidden() == shown)
        m_bar.setVisible(shown);
}

} // namespace tervolo
