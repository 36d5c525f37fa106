#pragma once

#include "viewer/commands.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <span>

namespace tervolo {

class CommandSet;

// Which set of menu bitmaps fits a check-mark cell, and where a bitmap sits
// in it so that it is centred.
struct MenuBitmapChoice {
    int size = 0;    // 13, 16 or 25 pixels; 0: the cell is too small for any
    double left = 0; // offsets of the bitmap inside the cell
    double top = 0;
    int base = 0; // the set's resource ids start at 102 + base
};
// By the cell's smaller side: below 16 the 13-pixel set, below 25 the
// 16-pixel set, else the 25-pixel set; below 13 none.
MenuBitmapChoice chooseMenuBitmaps(int checkWidth, int checkHeight);

// The 21 items that carry a bitmap, with the bitmap's number in the small set.
struct MenuBitmapItem {
    int number;
    MenuItem item;
    const char *file; // the file's name in each set's folder
};
std::span<const MenuBitmapItem> menuBitmapItems();

// The bitmap of a number in the set of a size, as drawn in the resources.
QImage menuBitmap(int size, int number);

// A bitmap centred in a cell of the check-mark size (device pixels), on a
// clear background, so that it sits on the menu as the menu draws it.
QPixmap menuBitmapCell(const QImage &bitmap, const MenuBitmapChoice &choice, QSize checkSize, double devicePixelRatio);

// Picks the set for the check-mark size and gives each of the 21 items its
// bitmap; a size too small for any set leaves the bitmaps given before.
void SetMenuBitmaps(CommandSet &commands, QSize checkSize, double devicePixelRatio);

} // namespace tervolo
