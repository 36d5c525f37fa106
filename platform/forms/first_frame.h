#pragma once

class QWidget;

namespace tervolo {

// Shows a top-level window whose first frame takes a while to draw.
//
// An X server paints a window's background when it maps the window, if the
// window has one; Qt gives its windows none, so that resizing does not
// flicker, and the server's first drawing into the window then waits for the
// program's first frame. That drawing can be the slow part of showing a
// window (a server that has just started, or one in a virtual machine, where
// every fresh page of its screen memory costs tens of microseconds). Here
// the window's buffer is made before the window maps, and the server is
// asked to fill the window with its background colour right after, without
// waiting for it: the server fills while the program draws, and neither
// waits for the other. The window keeps no background after that fill. The
// buffer's pages are made before the map too, in one call to the kernel,
// rather than one fault at a time while the first frame is drawn into them.
// Elsewhere (offscreen, Wayland) the window is shown as usual.
void showFilledByWindowSystem(QWidget &window);

} // namespace tervolo
