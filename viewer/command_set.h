#pragma once

#include "viewer/commands.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;

namespace tervolo {

// The main window's commands at run time: one action per toolbar button and
// one per menu item, and the handler that carries out each item's command.
// A button and its menu twin are separate actions, as they are switched
// separately in places; a button gives its twin's command.
//
// A command without a handler shows disabled, whatever state the windows
// give it, so that nothing offers a command that is not there yet; the
// state given is kept and reported.
class CommandSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit CommandSet(QObject *parent = nullptr);

    QAction *button(ToolbarButton button) const;
    QAction *item(MenuItem item) const;

    bool buttonEnabled(ToolbarButton button) const;
    void setButtonEnabled(ToolbarButton button, bool enabled);
    // The state the windows gave; the item shows it once it has a handler.
    bool itemEnabled(MenuItem item) const;
    void setItemEnabled(MenuItem item, bool enabled);
    // A button and its menu twin together.
    void setEnabled(ToolbarButton button, bool enabled);
    // A check button's Value: 1 pressed, 0 released.
    int buttonValue(ToolbarButton button) const;
    void setButtonValue(ToolbarButton button, int value);

    // The command of an item (and of its button). A button whose command has
    // no handler yet stays disabled on screen, whatever state the windows
    // give it; buttonEnabled() still reports the state they gave.
    void setHandler(MenuItem item, Handler handler);
    // The item gives another item's command (the popup's items give those of
    // the menus), and has a handler exactly when that one has.
    void setForward(MenuItem item, MenuItem to);
    bool hasHandler(MenuItem item) const;
    // Carries out the item's command; an item without a handler does nothing.
    void run(MenuItem item) const;

Q_SIGNALS:
    void buttonClicked(ToolbarButton button);

private:
    void showButtonState(ToolbarButton button);
    void showItemStates();

    QList<QAction *> m_buttons; // by place on the toolbar, nullptr at separators
    QList<bool> m_buttonEnabled;
    QList<QAction *> m_items; // by MenuItem
    QList<bool> m_itemEnabled;
    QList<Handler> m_handlers;
    QList<std::optional<MenuItem>> m_forwards;
};

} // namespace tervolo
