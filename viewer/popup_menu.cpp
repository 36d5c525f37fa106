/*
 * Pairs each popup item with a twin. Wiring forwards each popup command to its twin item. Copying
 * takes enabled states and the slide show caption from the Tools items, and the zoom states from
 * the toolbar buttons.
 */
#include "viewer/popup_menu.h"

#include "viewer/command_set.h"

#include <QAction>

namespace tervolo {
namespace {

using M = MenuItem;

struct PopupTwin {
    MenuItem popupItem;
    MenuItem twin;
};

constexpr PopupTwin Twins[] = {
    {M::Pnext, M::MTnext}, {M::Ppre, M::MTpre}, {M::Prun, M::MTrun},  {M::Pzin, M::Zmore},
    {M::Pzout, M::Zless},  {M::Pzac, M::Znor},  {M::Pexit, M::Mexit},
};

} // namespace

void wirePopupCommands(CommandSet &commands)
{
    for (const PopupTwin &twin : Twins)
        commands.setForward(twin.popupItem, twin.twin);
}

void copyPopupStates(CommandSet &commands)
{
    commands.setItemEnabled(M::Pnext, commands.itemEnabled(M::MTnext));
    commands.setItemEnabled(M::Ppre, commands.itemEnabled(M::MTpre));
    commands.item(M::Prun)->setText(commands.item(M::MTrun)->text());
    commands.setItemEnabled(M::Prun, commands.itemEnabled(M::MTrun));
    // The zoom items follow the toolbar buttons, not the Zoom menu's items.
    commands.setItemEnabled(M::Pzin, commands.buttonEnabled(ToolbarButton::ZoomIn));
    commands.setItemEnabled(M::Pzout, commands.buttonEnabled(ToolbarButton::ZoomOut));
    commands.setItemEnabled(M::Pzac, commands.buttonEnabled(ToolbarButton::ActualSize));
}

} // namespace tervolo
