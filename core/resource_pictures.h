#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <functional>

namespace tervolo {

// One of the program's own pictures, read without asking Qt's image plugins.
// The build packs the small ones (libs/imaging/packed_picture.h) under their
// PNG names; the program's pictures are read through these alone.
QImage resourceImage(const QString &path);
QPixmap resourcePixmap(const QString &path);
// An icon that `make` makes when it is first drawn or measured.
QIcon deferredIcon(std::function<QIcon()> make);

// The program's own pictures, by the numbers the windows use for them. The
// icons read each of their pictures when a size first needs it.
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
