#pragma once

#include <QImage>
#include <QSize>

namespace tervolo::imaging {

// An uninitialised image for a decoder (or a window's drawing surface) to
// fill. From a megabyte on it lives in 2 MB-aligned memory that the kernel
// may back with huge pages: a freshly allocated photo otherwise costs one page
// fault per 4 KB, about as long as decoding it. The image owns the memory and
// returns it to the system when its last copy goes. A null image when the
// memory cannot be had.
QImage allocateImage(QSize size, QImage::Format format);

} // namespace tervolo::imaging
