#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace tervolo::imaging {

// The program's own small pictures (toolbar, menu and document icons,
// pointers) as the build stores them: their pixels as they are drawn, so that
// a window that shows dozens of them at its start reads them without
// decoding anything. A header ("TVPX", the width and the height, each a
// little-endian 32-bit number), then the rows of premultiplied ARGB pixels,
// each a little-endian 32-bit number, top row first.
QByteArray packPicture(const QImage &picture);

// Whether the bytes begin as a packed picture does.
bool isPackedPicture(QByteArrayView bytes);

// The picture, or a null image when the bytes are not a whole packed picture.
QImage unpackPicture(QByteArrayView bytes);

} // namespace tervolo::imaging
