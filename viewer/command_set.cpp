/*
 * Builds the main window's actions: one per toolbar button, stored by its place with null places
 * left between them, and one per menu item, stored by its order in menuItems(). Each item can have
 * a handler or a forward to another item; run() follows forwards until it reaches a handler. The
 * enabled state the windows give is stored apart from the action, and an action shows enabled only
 * when that state is on and its command has a handler (menus need none). Giving an item a handler
 * or a forward redraws the states, so commands come on as their handlers appear. Buttons only emit
 * buttonClicked; items run their command directly.
 */
#include "viewer/command_set.h"

#include <QAction>
#include <QKeySequence>

namespace tervolo {
namespace {

// Buttons that start enabled; the rest wait for a picture.
bool startsEnabled(ToolbarButton button)
{
    switch (button) {
    case ToolbarButton::ScreenSaver:
    case ToolbarButton::Open:
    case ToolbarButton::FullScreen:
    case ToolbarButton::PrintPreview:
    case ToolbarButton::HelpTopic: return true;
    default: return false;
    }
}

// Both map a command to its index through its spec's own field, so lookups follow the numbers the
// specs give.
int place(ToolbarButton button) { return int(buttonSpec(button).button); }
qsizetype slot(MenuItem item) { return qsizetype(itemSpec(item).item); }

} // namespace

CommandSet::CommandSet(QObject *parent) : QObject(parent)
{
    // One entry past ToolbarPlaces so the highest place is a valid index; places no spec names
    // stay null and off.
    m_buttons.fill(nullptr, ToolbarPlaces + 1);
    m_buttonEnabled.fill(false, ToolbarPlaces + 1);
    for (const ToolbarButtonSpec &spec : toolbarButtons()) {
        auto *action = new QAction(this);
        const int index = int(spec.button);
        action->setObjectName(QStringLiteral("button%1").arg(index));
        action->setToolTip(QString::fromLatin1(spec.tooltip));
        action->setText(QString::fromLatin1(spec.tooltip));
        action->setCheckable(spec.check);
        // Only the stored state; what shows on screen is worked out once all actions exist.
        m_buttonEnabled[index] = startsEnabled(spec.button);
        const ToolbarButton button = spec.button;
        // A button does not run a handler itself; whoever listens to buttonClicked decides what it
        // does.
        connect(action, &QAction::triggered, this, [this, button] { Q_EMIT buttonClicked(button); });
        m_buttons[index] = action;
    }
    // Sized up front so slot() indexes them at once; m_items and m_itemEnabled grow in menuItems()
    // order, which item() requires to match each item's slot.
    m_handlers.resize(MenuItemCount);
    m_forwards.resize(MenuItemCount);
    for (const MenuItemSpec &spec : menuItems()) {
        auto *action = new QAction(QString::fromLatin1(spec.caption), this);
        action->setVisible(spec.visible);
        // Qt lets a shortcut act only while its item and the menus that hold
        // it are enabled and shown.
        if (spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        m_itemEnabled.append(spec.enabled);
        const MenuItem item = spec.item;
        connect(action, &QAction::triggered, this, [this, item] { run(item); });
        m_items.append(action);
    }
    // No handlers exist yet, so every button and every item except menus shows disabled here.
    for (const ToolbarButtonSpec &spec : toolbarButtons())
        showButtonState(spec.button);
    showItemStates();
    // The file list is shown at start, so its button starts pressed.
    button(ToolbarButton::ImageList)->setChecked(true);
}

QAction *CommandSet::button(ToolbarButton button) const { return m_buttons.at(place(button)); }

QAction *CommandSet::item(MenuItem item) const { return m_items.at(slot(item)); }

bool CommandSet::buttonEnabled(ToolbarButton button) const { return m_buttonEnabled.at(place(button)); }

void CommandSet::setButtonEnabled(ToolbarButton button, bool enabled)
{
    m_buttonEnabled[place(button)] = enabled;
    showButtonState(button);
}

bool CommandSet::itemEnabled(MenuItem item) const { return m_itemEnabled.at(slot(item)); }

void CommandSet::setItemEnabled(MenuItem item, bool enabled)
{
    m_itemEnabled[slot(item)] = enabled;
    // Example: an item given true with no handler shows disabled, but itemEnabled() still returns
    // true.
    this->item(item)->setEnabled(enabled && (isMenu(item) || hasHandler(item)));
}

void CommandSet::setEnabled(ToolbarButton button, bool enabled)
{
    setButtonEnabled(button, enabled);
    // The twin item takes the same stored state, so menu and toolbar agree.
    setItemEnabled(twinOf(button), enabled);
}

int CommandSet::buttonValue(ToolbarButton button) const { return this->button(button)->isChecked() ? 1 : 0; }

void CommandSet::setButtonValue(ToolbarButton button, int value)
{
    QAction *action = this->button(button);
    // Blocked so that setting the value from code does not look like a click.
    const QSignalBlocker blocker(action);
    action->setChecked(value != 0);
}

void CommandSet::setHandler(MenuItem item, Handler handler)
{
    m_handlers[slot(item)] = std::move(handler);
    // The button shows its twin item's handler, so it has to be redrawn too.
    if (const auto button = buttonFor(item))
        showButtonState(*button);
    showItemStates();
}

void CommandSet::setForward(MenuItem item, MenuItem to)
{
    m_forwards[slot(item)] = to;
    showItemStates();
}

bool CommandSet::hasHandler(MenuItem item) const
{
    // A forwarded item has a handler exactly when the item it points to has one, however long the
    // chain.
    if (const auto to = m_forwards.at(slot(item)))
        return hasHandler(*to);
    return bool(m_handlers.at(slot(item)));
}

void CommandSet::run(MenuItem item) const
{
    if (const auto to = m_forwards.at(slot(item))) {
        run(*to);
        return;
    }
    if (const Handler &handler = m_handlers.at(slot(item)))
        handler();
}

void CommandSet::showButtonState(ToolbarButton button)
{
    // Enabled on screen only when its stored state is on and its twin item's command has a
    // handler.
    this->button(button)->setEnabled(m_buttonEnabled.at(place(button)) && hasHandler(twinOf(button)));
}

void CommandSet::showItemStates()
{
    // Reapplies every stored state, so a new handler or forward is reflected in all items.
    for (const MenuItemSpec &spec : menuItems())
        setItemEnabled(spec.item, itemEnabled(spec.item));
}

} // namespace tervolo
