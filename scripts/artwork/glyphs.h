// The command pictures: one drawing per command, at any of the sizes in use
// (13, 16, 25 and 32 pixels), each size snapped to its own pixel grid.
#pragma once

#include "kit.h"

#include <QImage>

namespace art {

// Numbered as the main window's image list numbers its pictures.
enum class Glyph {
    ScreenSaver = 1,
    Open,
    Previous,
    Next,
    SlideShow,
    ZoomIn,
    ActualSize,
    ZoomOut,
    ImageList,
    CopyClipboard,
    CopyTo,
    CopyFloppy,
    FullScreen,
    Delete,
    Rename,
    Thumbnails,
    Refresh,
    Reload,
    Print,
    HelpTopic,
    PageSetup,
    Close,
    PrintPreview,
    NewFolder = 100,
};

QImage drawGlyph(Glyph glyph, int size);

// Parts that several pictures share.
void photo(QPainter &p, const QRect &r, bool night = false);
void folder(QPainter &p, const Grid &g, const QRect &r, bool open);
void magnifier(QPainter &p, const Grid &g, const QRect &lens, int handleEnd);
void plusBadge(QPainter &p, const QRect &r);
// An arrow pointing right inside a square of side s with its top left at o.
void arrowRight(QPainter &p, QPoint o, int s, const QColor &light, const QColor &dark,
                const QColor &line);
// A ring sector from a0 to a1 degrees (counter-clockwise, 0 = east) ending
// in an arrow head.
QPainterPath arcArrow(QPointF c, double outer, double inner, double a0, double a1, double head);

// Groups of pictures, in glyphs_*.cpp.
void drawFileGlyph(QPainter &p, const Grid &g, Glyph glyph);
void drawViewGlyph(QPainter &p, const Grid &g, Glyph glyph);

} // namespace art
