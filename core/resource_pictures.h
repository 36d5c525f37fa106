#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace tervolo {

// The program's own pictures, by the numbers the windows use for them.
QIcon applicationIcon();
// A toolbar image by its image number (1 to 23).
QIcon toolbarIcon(int image);
// A document icon of the registered picture types by its index (28 to 34),
// 16 or 32 pixels; a null picture for any other index.
QPixmap documentIcon(int index, int side = 32);
// The mouse pointers: 24 over the picture's frame, 25 over the file list.
QCursor customPointer(int image);
// The picture of the buttons that create a new folder.
QIcon newFolderIcon();

} // namespace tervolo
