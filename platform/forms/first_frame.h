#pragma once

class QWidget;

namespace tervolo {

// Shows a top-level window whose first frame takes a while to draw.
//
// An X server's first put of a window's frame can be the slow part of
// showing it: the server maps the program's shared-memory buffer into its
// own memory a page at a time as it reads it, and a server that has just
// started, or one in a virtual machine, takes tens of microseconds for every
// fresh page of its own screen memory too. Here the window's buffer is made
// before the window maps, filled with the window's colour, and put on the
// screen right after the map: the server does that first put while the
// program draws its first frame, whose own put then finds everything in
// place. The buffer's pages are made in one call to the kernel, rather than
// one fault at a time while the first frame is drawn into them. Elsewhere
// (offscreen, Wayland) the window is shown as usual.
void showFilledByWindowSystem(QWidget &window);

} // namespace tervolo
