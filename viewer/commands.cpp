/*
 * Holds the fixed tables of toolbar buttons and menu items and answers lookups on them. Each
 * button row names the menu item it twins, and each item row names its parent menu, so both the
 * menu tree and the button-to-item links are read from these two arrays. Compile-time checks guard
 * the order and uniqueness that the index lookup in itemSpec and the twin search in buttonFor rely
 * on. A lookup of a value outside the tables stops the program through qFatal.
 */
#include "viewer/commands.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace tervolo {
namespace {

using B = ToolbarButton;
using M = MenuItem;

// One row per toolbar button, in rising place order. The third field marks the two buttons that
// stay pressed. The fourth is the toolbar image number, which differs from the place (ZoomIn sits
// at place 8 with image 6). The last field is the menu item that gives the same command.
constexpr std::array<ToolbarButtonSpec, 21> Buttons = {{
    {B::ScreenSaver, "Screen saver", false, 1, M::Msaver},
    {B::Open, "Open", false, 2, M::menu1o},
    {B::PreviousImage, "Previous Image", false, 3, M::MTpre},
    {B::NextImage, "Next Image", false, 4, M::MTnext},
    {B::SlideShow, "Stop\\Resume Slide Show", true, 5, M::MTrun},
    {B::ZoomIn, "Zoom in", false, 6, M::Zmore},
    {B::ActualSize, "Actual Size", false, 7, M::Znor},
    {B::ZoomOut, "Zoom out", false, 8, M::Zless},
    {B::ImageList, "Hide\\Show image list", true, 9, M::Vlist},
    {B::CopyToClipboard, "Copy to clipboard", false, 10, M::Mcopy},
    {B::CopyTo, "Copy to..", false, 11, M::Mcoto},
    {B::CopyToFloppy, "Copy to floppy", false, 12, M::Mflop},
    {B::FullScreen, "Full screen", false, 13, M::Mfull},
    {B::Delete, "Delete", false, 14, M::MEdel},
    {B::Rename, "Rename", false, 15, M::Mrena},
    {B::Thumbnails, "Thumbnails", false, 16, M::MTview},
    {B::Refresh, "Refresh", false, 17, M::Mref},
    {B::Reload, "Reload", false, 18, M::Mload},
    {B::Print, "Print", false, 19, M::Mprint},
    {B::PrintPreview, "Print Preview", false, 23, M::Mpriv},
    {B::HelpTopic, "Help Topic", false, 20, M::MHT},
}};

// The parent value of the rows that are menus themselves, on the menu bar or the popup.
constexpr std::optional<MenuItem> Top = std::nullopt;

// Row i must describe MenuItem value i, because itemSpec indexes by the enum value. The last three
// flags are enabled, visible and separatorBefore, so the popup menu row is the one with visible
// false, and rows such as Print and Thumbnails start disabled.
constexpr std::array<MenuItemSpec, MenuItemCount> Items = {{
    {M::menu1, Top, "&File", nullptr, true, true, false},
    {M::menu1o, M::menu1, "&Open...       ", "Ctrl+O", true, true, false},
    {M::Mpriv, M::menu1, "Print pre&view", nullptr, true, true, true},
    {M::Mpage, M::menu1, "Page se&tup", nullptr, true, true, false},
    {M::Mprint, M::menu1, "&Print...", "Ctrl+P", false, true, false},
    {M::Mprop, M::menu1, "P&roperties", nullptr, false, true, true},
    {M::Mexit, M::menu1, "E&xit            ", "Ctrl+Q", true, true, true},
    {M::Medit, Top, "&Edit", nullptr, false, true, false},
    {M::Mcopy, M::Medit, "&Copy", "Ctrl+C", true, true, false},
    {M::Mcoto, M::Medit, "Copy &to...", "Ctrl+F", true, true, false},
    {M::Mflop, M::Medit, "Copy to &floppy", "Ctrl+R", true, true, false},
    {M::MEdel, M::Medit, "&Delete", "Del", true, true, true},
    {M::Mrena, M::Medit, "Rena&me", nullptr, true, true, true},
    {M::Mview, Top, "&View", nullptr, true, true, false},
    {M::Mvth, M::Mview, "T&oolbar hide", nullptr, true, true, false},
    {M::Mvsh, M::Mview, "Status&bar hide", nullptr, true, true, false},
    {M::MTview, M::Mview, "&Thumbnails", "Ctrl+T", false, true, true},
    {M::Vlist, M::Mview, "&Image list", "Ctrl+L", false, true, false},
    {M::Mfull, M::Mview, "&Full screen        ", "F2", true, true, true},
    {M::Msaver, M::Mview, "Screen Sa&ver", nullptr, true, true, true},
    {M::Mref, M::Mview, "&Refresh", nullptr, false, true, true},
    {M::Mload, M::Mview, "Re&load", nullptr, false, true, false},
    {M::Mzoom, Top, "&Zoom", nullptr, false, true, false},
    {M::Zmore, M::Mzoom, "Zoom &in", "Ctrl+Z", true, true, false},
    {M::Zless, M::Mzoom, "Zoom &out", "Ctrl+D", true, true, false},
    {M::Znor, M::Mzoom, "&Normal", "Ctrl+N", true, true, false},
    {M::Mtool, Top, "&Tools", nullptr, true, true, false},
    {M::MTrun, M::Mtool, "&Slide show  Run               ", nullptr, false, true, false},
    {M::MTnext, M::Mtool, "Show &next Image ", nullptr, false, true, false},
    {M::MTpre, M::Mtool, "Show &previous image ", nullptr, false, true, false},
    {M::Msw, M::Mtool, "Set &wallpaper", nullptr, false, true, true},
    {M::Tile, M::Msw, "&Tile", nullptr, true, true, false},
    {M::Cen, M::Msw, "&Center", nullptr, true, true, false},
    {M::Mpaint, M::Mtool, "S&hell", nullptr, false, true, true},
    {M::Oass, M::Mpaint, "&Open", nullptr, true, true, false},
    {M::MSedit, M::Mpaint, "&Edit", nullptr, false, true, false},
    {M::Oother, M::Mpaint, "Open &with...", nullptr, true, true, false},
    {M::MMake, M::Mtool, "K&YV file", nullptr, true, true, true},
    {M::MMKyve, M::MMake, "C&reate...", nullptr, true, true, false},
    {M::MKyvOriginal, M::MMake, "Decode to ori&ginal...", nullptr, true, true, false},
    {M::MPassChanger, M::MMake, "&Change password...", nullptr, true, true, false},
    {M::Mdcom, M::Mtool, "&De-compression", nullptr, true, true, true},
    {M::Moption, M::Mtool, "&Options", nullptr, true, true, true},
    {M::Mhelp, Top, "&Help", nullptr, true, true, false},
    {M::HdInfor, M::Mhelp, "&Developer's  Information", nullptr, true, true, false},
    {M::ATVO, M::Mhelp, "&About Tervolo", nullptr, true, true, false},
    {M::Mfeed, M::Mhelp, "Send &Feedback", nullptr, true, true, false},
    {M::MHT, M::Mhelp, "Help &Topic", "F1", true, true, false},
    {M::popy, Top, "Popup", nullptr, true, false, false},
    {M::Pnext, M::popy, "&Next Image           ", nullptr, true, true, false},
    {M::Ppre, M::popy, "&Previous image      ", nullptr, true, true, false},
    {M::Prun, M::popy, "&Slide show Run", nullptr, true, true, false},
    {M::Pzin, M::popy, "Zoom &in                    ", nullptr, true, true, true},
    {M::Pzout, M::popy, "Zoom &out                 ", nullptr, true, true, false},
    {M::Pzac, M::popy, "Zoom &normal     ", nullptr, true, true, false},
    {M::Mpfull, M::popy, "&Full screen", nullptr, true, true, true},
    {M::Mpsaver, M::popy, "Screen sa&ver", nullptr, true, true, true},
    {M::Pexit, M::popy, "E&xit                          ", nullptr, true, true, true},
}};

// The tables are checked where they are written: items in enum order (so an
// item's row is found by its value), buttons in toolbar order within the
// toolbar, and no menu item twinned with two buttons.
constexpr bool itemsInEnumOrder()
{
    for (int i = 0; i < MenuItemCount; ++i) {
        // For example, if Mpriv and Mpage were swapped, row 2 would hold value 3 and the assertion
        // below would fail the build.
        if (int(Items[std::size_t(i)].item) != i)
            return false;
    }
    return true;
}
static_assert(itemsInEnumOrder());

constexpr bool buttonsInToolbarOrder()
{
    int previous = 0;
    for (const ToolbarButtonSpec &spec : Buttons) {
        // The values must rise strictly and stay within the 31 places; starting previous at 0 also
        // rejects a value of 0 or below. A duplicate button fails here too, since equal values do
        // not rise.
        if (int(spec.button) <= previous || int(spec.button) > ToolbarPlaces)
            return false;
        previous = int(spec.button);
    }
    return true;
}
static_assert(buttonsInToolbarOrder());

constexpr bool twinsDistinct()
{
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < Buttons.size(); ++j) {
            // Any pair that shares a twin fails, so buttonFor's first match is its only match.
            if (Buttons[i].twin == Buttons[j].twin)
                return false;
        }
    }
    return true;
}
static_assert(twinsDistinct());

} // namespace

// Spans over the static arrays, valid for the program's whole run.
std::span<const ToolbarButtonSpec> toolbarButtons() { return Buttons; }
std::span<const MenuItemSpec> menuItems() { return Items; }

const ToolbarButtonSpec &buttonSpec(ToolbarButton button)
{
    // Linear search, because button values are toolbar places with gaps (3, 7, 11 and others) and
    // cannot index the array.
    const auto found = std::find_if(Buttons.begin(), Buttons.end(),
                                    [button](const ToolbarButtonSpec &spec) { return spec.button == button; });
    if (found == Buttons.end())
        qFatal("toolbar button %d does not exist", int(button));
    return *found;
}

const MenuItemSpec &itemSpec(MenuItem item)
{
    // The range check must come first: Items has exactly MenuItemCount rows, so an out-of-range
    // cast would read past the array.
    if (int(item) < 0 || int(item) >= MenuItemCount)
        qFatal("menu item %d does not exist", int(item));
    return Items[std::size_t(item)];
}

MenuItem twinOf(ToolbarButton button) { return buttonSpec(button).twin; }

bool isMenu(MenuItem item)
{
    // Called only for its check, so an invalid item aborts instead of answering false.
    itemSpec(item);
    // An item is a menu when some row names it as parent: Msw has Tile and Cen below it and
    // answers true, while Tile answers false.
    return std::any_of(Items.begin(), Items.end(), [item](const MenuItemSpec &spec) { return spec.parent == item; });
}

std::optional<ToolbarButton> buttonFor(MenuItem item)
{
    itemSpec(item);
    const auto found = std::find_if(Buttons.begin(), Buttons.end(),
                                    [item](const ToolbarButtonSpec &spec) { return spec.twin == item; });
    // Popup items and others without a button give nullopt; Zmore gives ZoomIn.
    return found == Buttons.end() ? std::nullopt : std::optional<ToolbarButton>(found->button);
}

} // namespace tervolo
