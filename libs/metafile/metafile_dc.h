#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>
#include <variant>

namespace tervolo::metafile {

// Values shared by both formats (they come from the same drawing interface).
namespace gdi {
// clang-format off
enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };
enum PenStyle { PsSolid, PsDash, PsDot, PsDashDot, PsDashDotDot, PsNull, PsInsideFrame, PsUserStyle, PsAlternate };
enum BrushStyle { BsSolid, BsNull, BsHatched, BsPattern, BsIndexed, BsDibPattern, BsDibPatternPt = 6 };
enum Rop2 { R2Black = 1, R2Not = 6, R2XorPen = 7, R2MaskPen = 9, R2Nop = 11, R2CopyPen = 13, R2MergePen = 15, R2White = 16 };
enum TextAlign { TaUpdateCp = 1, TaRight = 2, TaCenter = 6, TaBottom = 8, TaBaseline = 24 };
enum TextOptions { EtoOpaque = 2, EtoClipped = 4, EtoPdy = 0x2000 };
enum RegionMode { RgnAnd = 1, RgnOr, RgnXor, RgnDiff, RgnCopy };
enum StretchMode { Halftone = 4 };
// clang-format on
} // namespace gdi

struct Pen {
    int style = gdi::PsSolid;    // style, end cap and join bits
    double width = 0;            // logical units; 0 draws one pixel wide
    quint32 color = 0;           // colour reference, resolved when drawn
    bool cosmetic = false;       // always one pixel wide, whatever the mapping
    bool styledWhenWide = false; // extended pens keep dashes at any width
};

struct Brush {
    int style = gdi::BsSolid;
    quint32 color = 0xFFFFFF;
    int hatch = 0;
    QImage pattern; // pattern brushes
};

struct Font {
    int height = 0;
    int width = 0;
    int escapement = 0; // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    quint8 pitchAndFamily = 0;
    QString face;
};

struct Palette {
    QList<QRgb> colors;
};

// A region object (WMF); its rectangles are in logical units.
struct Region {
    QPainterPath path;
};

using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;

// What the recording device was like: how many of its units make a
// millimetre, for the fixed mapping modes.
struct DeviceUnits {
    double perMmX = 96 / 25.4;
    double perMmY = 96 / 25.4;
};

// The state that SaveDC and RestoreDC keep.
struct DcState {
    int mapMode = gdi::MmText;
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world;
    Pen pen;
    Brush brush;
    Font font;
    Palette palette;
    bool hasPalette = false;
    quint32 textColor = 0;
    quint32 bkColor = 0xFFFFFF;
    bool opaqueBackground = true;
    int textAlign = 0;
    double charExtra = 0;
    bool windingFill = false;
    int rop2 = gdi::R2CopyPen;
    int stretchMode = 0;
    bool clockwiseArcs = false;
    QPointF position; // current position, logical units
    // Clip and meta region in device units; none means unclipped.
    std::optional<QPainterPath> clip;
    std::optional<QPainterPath> metaClip;

    // Logical to device units through the world transform, the window and
    // the viewport.
    QTransform logicalToDevice(const DeviceUnits &units) const;
    QColor color(quint32 colorRef) const;
};

// The objects that GDI keeps in stock, selected through special indexes.
GdiObject stockObject(quint32 index);

} // namespace tervolo::metafile
