#pragma once

#include <optional>
#include <span>

namespace tervolo {

// The toolbar's buttons, valued by their 1-based place on the toolbar; the
// places between them are separators.
enum class ToolbarButton : int {
    ScreenSaver = 1,
    Open = 2,
    PreviousImage = 4,
    NextImage = 5,
    SlideShow = 6,
    ZoomIn = 8,
    ActualSize = 9,
    ZoomOut = 10,
    ImageList = 12,
    CopyToClipboard = 14,
    CopyTo = 15,
    CopyToFloppy = 16,
    FullScreen = 18,
    Delete = 20,
    Rename = 21,
    Thumbnails = 23,
    Refresh = 25,
    Reload = 26,
    Print = 28,
    PrintPreview = 29,
    HelpTopic = 31,
};
inline constexpr int ToolbarPlaces = 31;

// The menu items by their control names, in menu order: the menu bar's six
// menus with their items, then the popup menu.
// clang-format off
enum class MenuItem : int {
    menu1, menu1o, Mpriv, Mpage, Mprint, Mprop, Mexit,
    Medit, Mcopy, Mcoto, Mflop, MEdel, Mrena,
    Mview, Mvth, Mvsh, MTview, Vlist, Mfull, Msaver, Mref, Mload,
    Mzoom, Zmore, Zless, Znor,
    Mtool, MTrun, MTnext, MTpre, Msw, Tile, Cen, Mpaint, Oass, MSedit, Oother,
    MMake, MMKyve, MKyvOriginal, MPassChanger, Mdcom, Moption,
    Mhelp, HdInfor, ATVO, Mfeed, MHT,
    popy, Pnext, Ppre, Prun, Pzin, Pzout, Pzac, Mpfull, Mpsaver, Pexit,
};
// clang-format on
inline constexpr int MenuItemCount = int(MenuItem::Pexit) + 1;

struct ToolbarButtonSpec {
    ToolbarButton button;
    const char *tooltip;
    bool check;    // stays pressed or released
    int image;     // number of the toolbar image
    MenuItem twin; // the menu item whose command the button gives
};

struct MenuItemSpec {
    MenuItem item;
    std::optional<MenuItem> parent; // none for the menus themselves
    const char *caption;
    const char *shortcut; // nullptr for none
    bool enabled;
    bool visible;
    bool separatorBefore; // a separator line above the item
};

// In toolbar order, and in menu order.
std::span<const ToolbarButtonSpec> toolbarButtons();
std::span<const MenuItemSpec> menuItems();

// Every button and every item has its row; looking up anything else (a
// number cast to the enum) stops the program, so that a wrong command is
// never quietly ignored.
const ToolbarButtonSpec &buttonSpec(ToolbarButton button);
const MenuItemSpec &itemSpec(MenuItem item);
MenuItem twinOf(ToolbarButton button);
// True for the menus and submenus: items that hold other items.
bool isMenu(MenuItem item);
// The button that gives the same command as the item, if any.
std::optional<ToolbarButton> buttonFor(MenuItem item);

} // namespace tervolo
