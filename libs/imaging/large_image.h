#pragma once

#include <QImage>
#include <QSize>

#include <optional>

namespace tervolo::imaging {

// An uninitialised image for a decoder (or a window's drawing surface) to
// fill. From a megabyte on it lives in 2 MB-aligned memory that the kernel
// may back with huge pages: a freshly allocated photo otherwise costs one page
// fault per 4 KB, about as long as decoding it. The image owns the memory and
// returns it to the system when its last copy goes. A null image when the
// memory cannot be had.
QImage allocateImage(QSize size, QImage::Format format);

// Makes the memory of an image of this size now, on the calling thread, for
// a window that will need the image soon and is still being built (its
// drawing surface, made on the thread that reads the first picture ahead):
// on a virtual machine a fresh huge page takes up to a few milliseconds to
// come by. The next allocateImage() of that size, on any thread, takes the
// memory, waiting for it while it is being made; other sizes leave it. One
// image is prepared at a time: preparing another gives the first one's
// memory back. Sizes that the ordinary allocator serves are not prepared.
void prepareImage(QSize size, QImage::Format format);

// Has every image that allocateImage() hands out from now on filled with
// `byte` first, on each of its roads (the ordinary allocator, huge pages,
// prepared memory): fresh memory may hold anything, and a test of a decoder
// sees every pixel that the decoder leaves unwritten. std::nullopt, as at
// the start, leaves the memory as it comes.
void fillFreshImages(std::optional<uchar> byte);

// Gives back the prepared memory that nothing took (the window came out of
// another size), once it is made.
void dropPreparedImage();

} // namespace tervolo::imaging
