#include "viewer/command_set.h"

#include <QAction>

namespace tervolo {

const QList<ToolbarButtonSpec> &CommandSet::toolbarButtons()
{
    static const QList<ToolbarButtonSpec> buttons = {
        {1, "Screen saver", false, 1},         {2, "Open", false, 2},
        {3, nullptr, false, 0},                {4, "Previous Image", false, 3},
        {5, "Next Image", false, 4},           {6, "Stop\\Resume Slide Show", true, 5},
        {7, nullptr, false, 0},                {8, "Zoom in", false, 6},
        {9, "Actual Size", false, 7},          {10, "Zoom out", false, 8},
        {11, nullptr, false, 0},               {12, "Hide\\Show image list", true, 9},
        {13, nullptr, false, 0},               {14, "Copy to clipboard", false, 10},
        {15, "Copy to..", false, 11},          {16, "Copy to floppy", false, 12},
        {17, nullptr, false, 0},               {18, "Full screen", false, 13},
        {19, nullptr, false, 0},               {20, "Delete", false, 14},
        {21, "Rename", false, 15},             {22, nullptr, false, 0},
        {23, "Thumbnails", false, 16},         {24, nullptr, false, 0},
        {25, "Refresh", false, 17},            {26, "Reload", false, 18},
        {27, nullptr, false, 0},               {28, "Print", false, 19},
        {29, "Print Preview", false, 23},      {30, nullptr, false, 0},
        {31, "Help Topic", false, 20},
    };
    return buttons;
}

const QList<MenuItemSpec> &CommandSet::menuItems()
{
    static const QList<MenuItemSpec> items = {
        {"menu1", nullptr, "&File", nullptr, true, true},
        {"menu1o", "menu1", "&Open...       ", "Ctrl+O", true, true},
        {"sep21", "menu1", "-", nullptr, true, true},
        {"Mpriv", "menu1", "Print pre&view", nullptr, true, true},
        {"Mpage", "menu1", "Page se&tup", nullptr, true, true},
        {"Mprint", "menu1", "&Print...", "Ctrl+P", false, true},
        {"sep20", "menu1", "-", nullptr, true, true},
        {"Mprop", "menu1", "P&roperties", nullptr, false, true},
        {"sep22", "menu1", "-", nullptr, true, true},
        {"Mexit", "menu1", "E&xit            ", "Ctrl+Q", true, true},
        {"Medit", nullptr, "&Edit", nullptr, false, true},
        {"Mcopy", "Medit", "&Copy", "Ctrl+C", true, true},
        {"Mcoto", "Medit", "Copy &to...", "Ctrl+F", true, true},
        {"Mflop", "Medit", "Copy to &floppy", "Ctrl+R", true, true},
        {"sep9", "Medit", "-", nullptr, true, true},
        {"MEdel", "Medit", "&Delete", "Del", true, true},
        {"sep12", "Medit", "-", nullptr, true, true},
        {"Mrena", "Medit", "Rena&me", nullptr, true, true},
        {"Mview", nullptr, "&View", nullptr, true, true},
        {"Mvth", "Mview", "T&oolbar hide", nullptr, true, true},
        {"Mvsh", "Mview", "Status&bar hide", nullptr, true, true},
        {"Sep2", "Mview", "-", nullptr, true, true},
        {"MTview", "Mview", "&Thumbnails", "Ctrl+T", false, true},
        {"Vlist", "Mview", "&Image list", "Ctrl+L", false, true},
        {"sep3", "Mview", "-", nullptr, true, true},
        {"Mfull", "Mview", "&Full screen        ", "F2", true, true},
        {"sep10", "Mview", "-", nullptr, true, true},
        {"Msaver", "Mview", "Screen Sa&ver", nullptr, true, true},
        {"sep11", "Mview", "-", nullptr, true, true},
        {"Mref", "Mview", "&Refresh", nullptr, false, true},
        {"Mload", "Mview", "Re&load", nullptr, false, true},
        {"Mzoom", nullptr, "&Zoom", nullptr, false, true},
        {"Zmore", "Mzoom", "Zoom &in", "Ctrl+Z", true, true},
        {"Zless", "Mzoom", "Zoom &out", "Ctrl+D", true, true},
        {"Znor", "Mzoom", "&Normal", "Ctrl+N", true, true},
        {"Mtool", nullptr, "&Tools", nullptr, true, true},
        {"MTrun", "Mtool", "&Slide show  Run               ", nullptr, false, true},
        {"MTnext", "Mtool", "Show &next Image ", nullptr, false, true},
        {"MTpre", "Mtool", "Show &previous image ", nullptr, false, true},
        {"sep1", "Mtool", "-", nullptr, true, true},
        {"Msw", "Mtool", "Set &wallpaper", nullptr, false, true},
        {"Tile", "Msw", "&Tile", nullptr, true, true},
        {"Cen", "Msw", "&Center", nullptr, true, true},
        {"sep17", "Mtool", "-", nullptr, true, true},
        {"Mpaint", "Mtool", "S&hell", nullptr, false, true},
        {"Oass", "Mpaint", "&Open", nullptr, true, true},
        {"MSedit", "Mpaint", "&Edit", nullptr, false, true},
        {"Oother", "Mpaint", "Open &with...", nullptr, true, true},
        {"Sep27", "Mtool", "-", nullptr, true, true},
        {"MMake", "Mtool", "K&YV file", nullptr, true, true},
        {"MMKyve", "MMake", "C&reate...", nullptr, true, true},
        {"MKyvOriginal", "MMake", "Decode to ori&ginal...", nullptr, true, true},
        {"MPassChanger", "MMake", "&Change password...", nullptr, true, true},
        {"sep26", "Mtool", "-", nullptr, true, true},
        {"Mdcom", "Mtool", "&De-compression", nullptr, true, true},
        {"sep23", "Mtool", "-", nullptr, true, true},
        {"Moption", "Mtool", "&Options", nullptr, true, true},
        {"Mhelp", nullptr, "&Help", nullptr, true, true},
        {"HdInfor", "Mhelp", "&Developer's  Information", nullptr, true, true},
        {"ATVO", "Mhelp", "&About Tervolo", nullptr, true, true},
        {"Mfeed", "Mhelp", "Send &Feedback", nullptr, true, true},
        {"MHT", "Mhelp", "Help &Topic", "F1", true, true},
        {"popy", nullptr, "Popup", nullptr, true, false},
        {"Pnext", "popy", "&Next Image           ", nullptr, true, true},
        {"Ppre", "popy", "&Previous image      ", nullptr, true, true},
        {"Prun", "popy", "&Slide show Run", nullptr, true, true},
        {"sep6", "popy", "-", nullptr, true, true},
        {"Pzin", "popy", "Zoom &in                    ", nullptr, true, true},
        {"Pzout", "popy", "Zoom &out                 ", nullptr, true, true},
        {"Pzac", "popy", "Zoom &normal     ", nullptr, true, true},
        {"sep8", "popy", "-", nullptr, true, true},
        {"Mpfull", "popy", "&Full screen", nullptr, true, true},
        {"sep7", "popy", "-", nullptr, true, true},
        {"Mpsaver", "popy", "Screen sa&ver", nullptr, true, true},
        {"sep14", "popy", "-", nullptr, true, true},
        {"Pexit", "popy", "E&xit                          ", nullptr, true, true},
    };
    return items;
}

CommandSet::CommandSet(QObject *parent) : QObject(parent)
{
    m_buttons.fill(nullptr, ButtonCount + 1);
    m_buttonEnabled.fill(false, ButtonCount + 1);
    m_buttonAvailable.fill(true, ButtonCount + 1);
    for (const ToolbarButtonSpec &spec : toolbarButtons()) {
        if (!spec.tooltip)
            continue;
        auto *action = new QAction(this);
        action->setObjectName(QStringLiteral("button%1").arg(spec.index));
        action->setToolTip(QString::fromLatin1(spec.tooltip));
        action->setText(QString::fromLatin1(spec.tooltip));
        action->setCheckable(spec.check);
        // Buttons 1, 2, 18, 29 and 31 start enabled; the rest wait for a picture.
        const int index = spec.index;
        m_buttonEnabled[index] = index == 1 || index == 2 || index == 18 || index == 29 || index == 31;
        action->setEnabled(m_buttonEnabled[index]);
        connect(action, &QAction::triggered, this, [this, index] { Q_EMIT buttonClicked(index); });
        m_buttons[index] = action;
    }
    for (const MenuItemSpec &spec : menuItems()) {
        auto *action = new QAction(QString::fromLatin1(spec.caption), this);
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setSeparator(qstrcmp(spec.caption, "-") == 0);
        action->setEnabled(spec.enabled);
        action->setVisible(spec.visible);
        if (spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        m_items.insert(QString::fromLatin1(spec.name), action);
    }
    // Button 12 starts pressed: the file list is shown.
    m_buttons[12]->setChecked(true);
}

QAction *CommandSet::button(int index) const
{
    return index >= 1 && index <= ButtonCount ? m_buttons.at(index) : nullptr;
}

QAction *CommandSet::item(const QString &name) const { return m_items.value(name); }

bool CommandSet::buttonEnabled(int index) const
{
    return button(index) && m_buttonEnabled.at(index);
}

void CommandSet::setButtonEnabled(int index, bool enabled)
{
    if (!button(index))
        return;
    m_buttonEnabled[index] = enabled;
    showButtonState(index);
}

void CommandSet::setButtonAvailable(int index, bool available)
{
    if (!button(index))
        return;
    m_buttonAvailable[index] = available;
    showButtonState(index);
}

void CommandSet::showButtonState(int index)
{
    m_buttons.at(index)->setEnabled(m_buttonEnabled.at(index) && m_buttonAvailable.at(index));
}

bool CommandSet::itemEnabled(const QString &name) const
{
    const QAction *action = item(name);
    return action && action->isEnabled();
}

void CommandSet::setItemEnabled(const QString &name, bool enabled)
{
    if (QAction *action = item(name))
        action->setEnabled(enabled);
}

int CommandSet::buttonValue(int index) const
{
    const QAction *action = button(index);
    return action && action->isChecked() ? 1 : 0;
}

void CommandSet::setButtonValue(int index, int value)
{
    if (QAction *action = button(index)) {
        const QSignalBlocker blocker(action);
        action->setChecked(value != 0);
    }
}

} // namespace tervolo
