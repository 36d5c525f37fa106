// Bit-block transfers: bitmaps and pattern fills combined with the
// destination by their raster operation.
#include "libs/metafile/metafile_canvas.h"

#include <QPainter>

#include <cmath>

namespace tervolo::metafile {
namespace {

// The index of a ternary raster operation is its third byte.
int ropIndex(quint32 rop) { return int((rop >> 16) & 0xFF); }

// The index is a truth table over pattern, source and destination bits. Comparing it with itself
// shifted by two shows whether flipping the source bit changes any entry. For PATCOPY 0xF0, (0x3C
// ^ 0xF0) & 0x33 = 0, so the source is not used; for SRCCOPY 0xCC, (0x33 ^ 0xCC) & 0x33 = 0x33, so
// it is.
bool usesSource(int index) { return (((index >> 2) ^ index) & 0x33) != 0; }

// This applies the same test to the pattern bit by shifting four. For SRCCOPY 0xCC, (0x0C ^ 0xCC)
// & 0x0F = 0, so the pattern is not used; for PATCOPY 0xF0, (0x0F ^ 0xF0) & 0x0F = 0x0F, so it is.
bool usesPattern(int index) { return (((index >> 4) ^ index) & 0x0F) != 0; }

QPainter::CompositionMode sourceMode(int index)
{
    // Indices with no matching painter mode, including those that also read the pattern, are drawn
    // as a plain copy over the destination.
    switch (index) {
    case 0xEE: return QPainter::RasterOp_SourceOrDestination;        // SRCPAINT
    case 0x88: return QPainter::RasterOp_SourceAndDestination;       // SRCAND
    case 0x66: return QPainter::RasterOp_SourceXorDestination;       // SRCINVERT
    case 0x44: return QPainter::RasterOp_SourceAndNotDestination;    // SRCERASE
    case 0x33: return QPainter::RasterOp_NotSource;                  // NOTSRCCOPY
    case 0x11: return QPainter::RasterOp_NotSourceAndNotDestination; // NOTSRCERASE
    case 0xBB: return QPainter::RasterOp_NotSourceOrDestination;     // MERGEPAINT
    case 0x22: return QPainter::RasterOp_NotSourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver; // SRCCOPY and the rest
    }
}

// The image is converted to non-premultiplied ARGB, so its colour channels can be compared
// directly. Alpha is forced to opaque on both sides, so pixels of the key colour match whatever
// their alpha, and each match becomes 0, which is transparent black.
QImage withoutColour(const QImage &image, QRgb colour)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = colour | 0xFF000000;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000) == key)
                line[x] = 0;
        }
    }
    return out;
}

// Where the device cannot combine pixels (printers, PDF), the usual mask
// tricks are approximated: an AND leaves white out, an OR or XOR black.
QImage approximated(const QImage &image, int index)
{
    // NOTSRCCOPY copies the inverted source, so inverting the pixels beforehand gives the same
    // result without the device's help.
    switch (index) {
    case 0x88: return withoutColour(image, qRgb(255, 255, 255));
    case 0xEE:
    case 0x66: return withoutColour(image, qRgb(0, 0, 0));
    case 0x33: {
        QImage inverted = image;
        inverted.invertPixels();
        return inverted;
    }
    default: return image;
    }
}

} // namespace

void Canvas::blit(const Blit &b)
{
    // The mapping must be finite first. Inside an open path, a blit adds nothing to the path and
    // draws nothing.
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    if (m_pathOpen)
        return;
    // Without a painter, only the destination's device rectangle is added to the bounds.
    if (!m_painter)
        return note(t.mapRect(b.dest.normalized()));
    // prepare is given the copy-pen mode, so the DC's current ROP2 does not affect a blit; the
    // blit's own raster operation chooses the mode further down.
    if (!prepare(t, gdi::R2CopyPen))
        return;
    const int index = ropIndex(b.rop);
    // A bitmap is drawn only when the operation reads the source, so a blit that carries a bitmap
    // but uses, for example, PATCOPY still fills with the brush.
    if (b.image && !b.image->isNull() && usesSource(index))
        drawBitmap(b, m_painter->transform());
    else
        patternBlit(b, m_painter->transform());
}

void Canvas::patternBlit(const Blit &b, const QTransform &full)
{
    const int index = ropIndex(b.rop);
    const QRectF dest = b.dest.normalized();
    // makeBrush already turns the brush black or white when the DC's ROP2 is R2Black or R2White,
    // before the cases below change it.
    QBrush brush = makeBrush(m_dc.brush, full);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (index) {
    case 0x00: brush = QBrush(Qt::black); break;                      // BLACKNESS
    case 0xFF: brush = QBrush(Qt::white); break;                      // WHITENESS
    case 0x55: mode = QPainter::RasterOp_NotDestination; break;       // DSTINVERT
    case 0x5A: mode = QPainter::RasterOp_SourceXorDestination; break; // PATINVERT
    // This is the brush colour inverted, with alpha forced to opaque. Example: red 0xFFFF0000
    // inverts to 0x0000FFFF, and the OR gives opaque cyan 0xFF00FFFF.
    case 0x0F: brush = QBrush(QColor(~color(m_dc.brush.color).rgb() | 0xFF000000)); break;
    default:
        // Other operations fill with the brush only when they read the pattern and the brush is
        // not null; SRCCOPY without a bitmap therefore draws nothing.
        if (!usesPattern(index) || m_dc.brush.style == gdi::BsNull)
            return;
        break;
    }
    if (mode != QPainter::CompositionMode_SourceOver) {
        // Modes that need raster operations are skipped entirely on devices that lack them, rather
        // than being drawn as a plain fill.
        if (!m_rasterOps)
            return;
        m_painter->setCompositionMode(mode);
    }
    // Antialiasing is turned off so the fill's edges do not blend, then turned back on for later
    // drawing. The composition mode is left as it was set; the next prepare sets it again.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->fillRect(dest, brush);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
}

void Canvas::drawBitmap(const Blit &b, const QTransform &full)
{
    const QImage &image = *b.image;
    const QRectF source = b.source;
    // A zero extent would divide by zero in the scales below.
    if (source.width() == 0 || source.height() == 0)
        return;
    // Only the part of the source inside the image is drawn, but the scale still comes from the
    // whole source rectangle, so the part of the destination matching source outside the image
    // stays untouched.
    const QRectF clipped = source.normalized().intersected(QRectF(image.rect()));
    if (clipped.isEmpty())
        return;
    // Source pixels to logical units; a negative extent on either side mirrors.
    const double sx = b.dest.width() / source.width();
    // Example: a destination 200 logical units wide from a source 100 pixels wide gives sx = 2; a
    // width of -200 gives -2 and mirrors left to right.
    const double sy = b.dest.height() / source.height();
    // This maps source pixel x to dest.left + (x - source.left) · sx. With source.left 10,
    // dest.left 50 and sx 2, pixel 10 lands at 50 and pixel 20 at 70.
    const QTransform place(sx, 0, 0, sy, b.dest.left() - source.left() * sx, b.dest.top() - source.top() * sy);
    if (!isFinite(place))
        return;
    const QTransform toOutput = place * full;
    m_painter->setTransform(toOutput);
    const int index = ropIndex(b.rop);
    // Smoothing is on when either axis shrinks below one output pixel per source pixel, or when
    // the stretch mode asks for halftone; otherwise pixels stay sharp.
    const bool shrinking = std::abs(toOutput.m11()) < 1 || std::abs(toOutput.m22()) < 1;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, shrinking || m_dc.stretchMode == gdi::Halftone);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // The transparent colour is keyed out before any raster operation or approximation, so those
    // never see it.
    QImage picture = b.transparent ? withoutColour(image, *b.transparent) : image;
    if (m_rasterOps)
        m_painter->setCompositionMode(sourceMode(index));
    else
        picture = approximated(picture, index);
    // Constant alpha is clamped to 0–255, so 128 gives an opacity of about 0.5. Opacity is reset
    // afterwards, but the composition mode is left for the next prepare to set.
    m_painter->setOpacity(std::clamp(b.constantAlpha, 0, 255) / 255.0);
    // Source and target are the same rectangle in source pixels, because the painter's transform
    // already maps source pixels to the output.
    m_painter->drawImage(clipped, picture, clipped);
    m_painter->setOpacity(1);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
}

} // namespace tervolo::metafile
