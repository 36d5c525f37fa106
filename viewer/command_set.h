#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;

namespace tervolo {

struct ToolbarButtonSpec {
    int index;           // 1-based
    const char *tooltip; // nullptr for a separator
    bool check;          // stays pressed or released
    int image;           // image number of the toolbar images, 0 for none
};

struct MenuItemSpec {
    const char *name;    // control name
    const char *parent;  // control name of the menu above, nullptr at the top
    const char *caption; // "-" for a separator
    const char *shortcut;
    bool enabled;
    bool visible;
};

// The main window's commands: one action per toolbar button and one per
// menu item, addressed as the window's code addresses them (button number,
// item name). A button and its menu twin are separate actions, as they are
// switched separately in places.
class CommandSet : public QObject {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 31;

    explicit CommandSet(QObject *parent = nullptr);

    static const QList<ToolbarButtonSpec> &toolbarButtons();
    static const QList<MenuItemSpec> &menuItems();

    // nullptr for separators and out-of-range numbers.
    QAction *button(int index) const;
    // nullptr for an unknown name.
    QAction *item(const QString &name) const;

    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    bool itemEnabled(const QString &name) const;
    void setItemEnabled(const QString &name, bool enabled);
    // A check button's Value: 1 pressed, 0 released.
    int buttonValue(int index) const;
    void setButtonValue(int index, int value);

    // A button whose command the program does not carry out yet stays
    // disabled on screen, whatever state the windows give it; buttonEnabled()
    // still reports the state they gave.
    void setButtonAvailable(int index, bool available);

Q_SIGNALS:
    void buttonClicked(int index);

private:
    void showButtonState(int index);

    QList<QAction *> m_buttons; // index 0 unused
    QList<bool> m_buttonEnabled;
    QList<bool> m_buttonAvailable;
    QHash<QString, QAction *> m_items;
};

} // namespace tervolo
