// Enhanced metafiles: the records that draw, build paths, clip and blit.
#include "libs/metafile/metafile_emf.h"
#include "libs/metafile/metafile_shapes.h"
#include "libs/settings/text_codec.h"

#include <QLinearGradient>

namespace tervolo::metafile {
namespace {

// clang-format off
enum Type : quint32 {
    PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6,
    PolyPolyline = 7, PolyPolygon = 8, SetPixelV = 15, OffsetClipRgn = 26, MoveToEx = 27,
    SetMetaRgn = 28, ExcludeClipRect = 29, IntersectClipRect = 30, AngleArc = 41, Ellipse = 42,
    Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, LineTo = 54, ArcTo = 55,
    PolyDraw = 56, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62,
    StrokeAndFillPath = 63, StrokePath = 64, FlattenPath = 65, WidenPath = 66,
    SelectClipPath = 67, AbortPath = 68, FillRgn = 71, FrameRgn = 72, InvertRgn = 73,
    PaintRgn = 74, ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77, SetDiBitsToDevice = 80,
    StretchDiBits = 81, ExtTextOutA = 83, ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86,
    Polyline16 = 87, PolyBezierTo16 = 88, PolylineTo16 = 89, PolyPolyline16 = 90,
    PolyPolygon16 = 91, PolyDraw16 = 92, AlphaBlend = 114, TransparentBlt = 116,
    GradientFill = 118,
};
// clang-format on

constexpr quint32 EtoGlyphIndex = 0x10;
constexpr quint32 EtoNoRect = 0x100;

// Takes the reader by value, so the caller's position is untouched. A 12-byte header is taken as
// bottom-up; otherwise the signed height after the width decides, and a positive height means
// bottom-up.
bool dibBottomUp(Reader r)
{
    const quint32 size = r.u32();
    if (size == 12)
        return true;
    r.u32();
    return r.i32() > 0;
}

} // namespace

// Path records only change the canvas's path state. A false return means the type is not a path
// record.
bool EmfPlayer::paths(quint32 type, Reader &r)
{
    switch (type) {
    case BeginPath: m_canvas.beginPath(); break;
    case EndPath: m_canvas.endPath(); break;
    case CloseFigure: m_canvas.closeFigure(); break;
    case FillPath: m_canvas.fillPath(); break;
    case StrokeAndFillPath: m_canvas.strokeAndFillPath(); break;
    case StrokePath: m_canvas.strokePath(); break;
    case AbortPath: m_canvas.abortPath(); break;
    // The record's single field is the combine mode, which is passed through to the canvas.
    case SelectClipPath: m_canvas.selectClipPath(int(r.u32())); break;
    case FlattenPath:
    case WidenPath: break; // curves stay curves; the pen widens when stroking
    default: return false;
    }
    return true;
}

bool EmfPlayer::clipping(quint32 type, Reader &r)
{
    switch (type) {
    case ExcludeClipRect: m_canvas.excludeClipRect(readRectL(r)); break;
    case IntersectClipRect: m_canvas.intersectClipRect(readRectL(r)); break;
    case OffsetClipRgn: m_canvas.offsetClip(readPointL(r)); break;
    case SetMetaRgn: m_canvas.setMetaRegion(); break;
    case ExtSelectClipRgn: {
        // The region record holds the byte count of its region data, then the combine mode, then
        // the data itself.
        const quint32 bytes = r.u32();
        const int mode = int(r.u32());
        // With no region data, only copy mode has an effect, and it clears the clip; any other
        // mode leaves the clip as it is.
        if (bytes == 0) {
            if (mode == gdi::RgnCopy)
                m_canvas.resetClip();
            break;
        }
        // If the byte count overruns the record, sub() fails r as well, so the ok() check below
        // skips the combine.
        Reader data = r.sub(r.pos(), bytes);
        const QPainterPath region = readRegion(data);
        if (r.ok())
            m_canvas.combineClip(region, mode);
        break;
    }
    default: return false;
    }
    return true;
}

bool EmfPlayer::shapes(quint32 type, Reader &r)
{
    switch (type) {
    case MoveToEx: m_canvas.moveTo(readPointL(r)); break;
    case LineTo: m_canvas.lineTo(readPointL(r)); break;
    case Rectangle: m_canvas.fillAndStroke(rectanglePath(readRectL(r))); break;
    case Ellipse: m_canvas.fillAndStroke(ellipsePath(readRectL(r))); break;
    case RoundRect: {
        const QRectF box = readRectL(r);
        // The point holds the width and height of the corner ellipse; roundRectPath turns them
        // into radii.
        const QPointF corner = readPointL(r);
        m_canvas.fillAndStroke(roundRectPath(box, corner.x(), corner.y()));
        break;
    }
    case Arc:
    case ArcTo:
    case Chord:
    case Pie: {
        const QRectF box = readRectL(r);
        const QPointF start = readPointL(r), end = readPointL(r);
        // Arc and ArcTo share the open shape; only Chord and Pie close.
        const ArcShape shape = type == Chord ? ArcShape::Chord : type == Pie ? ArcShape::Pie : ArcShape::Arc;
        // The direction comes from the canvas's current arc direction, not from the record.
        QPainterPath path = arcPath(box, start, end, m_canvas.arcClockwise(), shape);
        if (type == ArcTo) {
            // A line from the current position to the arc's start, then the arc.
            QPainterPath piece(m_canvas.dc().position);
            // arcPath is empty for a zero-width or zero-height box; the piece then holds only the
            // current position.
            if (path.elementCount() > 0)
                piece.connectPath(path);
            m_canvas.continueFigure(piece);
        } else if (shape == ArcShape::Arc) {
            // An open arc encloses nothing, so it is only stroked; chords and pies are filled and
            // stroked.
            m_canvas.strokeOnly(path);
        } else {
            m_canvas.fillAndStroke(path);
        }
        break;
    }
    case AngleArc: {
        const QPointF centre = readPointL(r);
        // The radius is an unsigned integer, and the start and sweep angles are floats in degrees.
        const double radius = r.u32();
        const double start = r.f32(), sweep = r.f32();
        // Like ArcTo, AngleArc draws a line from the current position to the arc's start and
        // continues the figure.
        m_canvas.continueFigure(angleArcPath(m_canvas.dc().position, centre, radius, start, sweep));
        break;
    }
    case SetPixelV: {
        const QPointF p = readPointL(r);
        m_canvas.setPixel(p, r.u32());
        break;
    }
    case ExtTextOutA:
    // The W form carries 16-bit characters and the A form carries single bytes.
    case ExtTextOutW: text(r, type == ExtTextOutW); break;
    case FillRgn:
    case FrameRgn:
    case PaintRgn:
    // All four region records share one parser; InvertRgn is read but paints nothing.
    case InvertRgn: regionPaint(type, r); break;
    case GradientFill: gradientFill(r); break;
    default: return false;
    }
    return true;
}

bool EmfPlayer::polys(quint32 type, Reader &r)
{
    // The 16-bit variants occupy the contiguous type numbers 85 to 92, so one range test finds
    // them.
    const bool small = type >= PolyBezier16 && type <= PolyDraw16;
    switch (type) {
    case PolyBezier:
    case PolyBezier16:
    case Polygon:
    case Polygon16:
    case Polyline:
    case Polyline16:
    case PolyBezierTo:
    case PolyBezierTo16:
    case PolylineTo:
    case PolylineTo16: {
        r.skip(16); // bounds
        const QPolygonF pts = readPoints(r, r.u32(), small);
        if (!r.ok())
            break;
        // Each 16-bit type maps to its 32-bit twin by offset, since both runs list the same shapes
        // in the same order. For example, Polygon16 gives 86 - 85 + 2 = 3, which is Polygon.
        const quint32 base = small ? type - PolyBezier16 + PolyBezier : type;
        switch (base) {
        case PolyBezier: m_canvas.strokeOnly(bezierPath(pts)); break;
        case Polygon: m_canvas.fillAndStroke(polygonPath(pts, true)); break;
        case Polyline: m_canvas.strokeOnly(polygonPath(pts, false)); break;
        case PolyBezierTo: m_canvas.continueFigure(bezierToPath(m_canvas.dc().position, pts)); break;
        // Only PolylineTo remains here; the current position is prepended so that its first line
        // starts there.
        default: {
            QPolygonF from{m_canvas.dc().position};
            m_canvas.continueFigure(polygonPath(from + pts, false));
            break;
        }
        }
        break;
    }
    case PolyPolyline:
    case PolyPolyline16:
    case PolyPolygon:
    case PolyPolygon16: {
        r.skip(16);
        // The record holds the number of polygons, then the total point count, then one count per
        // polygon.
        const quint32 polygons = r.u32();
        const quint32 total = r.u32();
        // Checking that the whole count array fits first makes a huge polygon count fail at once,
        // instead of looping over the zeros a failed reader yields.
        if (!r.has(qint64(polygons) * 4)) {
            r.fail();
            // true still means the type was recognised, even though the record is refused.
            return true;
        }
        QList<quint32> counts;
        // The counts are summed in 64 bits so that many 32-bit counts cannot wrap past the total.
        quint64 sum = 0;
        for (quint32 i = 0; i < polygons; ++i) {
            counts.append(r.u32());
            sum += counts.last();
        }
        // Counts summing to less than the total are allowed; the extra points are read but not
        // drawn.
        if (sum > total) {
            r.fail();
            return true;
        }
        const QPolygonF pts = readPoints(r, total, small);
        const bool closed = type == PolyPolygon || type == PolyPolygon16;
        if (r.ok() && closed)
            m_canvas.fillAndStroke(polyPolyPath(pts, counts, true));
        else if (r.ok())
            m_canvas.strokeOnly(polyPolyPath(pts, counts, false));
        break;
    }
    case PolyDraw:
    case PolyDraw16: polyDraw(r, small); break;
    default: return false;
    }
    return true;
}

void EmfPlayer::polyDraw(Reader &r, bool small)
{
    r.skip(16);
    const quint32 count = r.u32();
    const QPolygonF pts = readPoints(r, count, small);
    // One type byte per point follows the points. A failed point read also fails this read, so
    // nothing is drawn.
    const uchar *types = r.bytes(count);
    if (!types)
        return;
    // The piece starts at the current position, so a leading line connects from it.
    QPainterPath piece(m_canvas.dc().position);
    for (quint32 i = 0; i < count; ++i) {
        // The low bit is masked off to pick the kind of point; it is a close flag, checked after
        // the point is used.
        switch (types[i] & ~1) {
        // A value of 6 starts a new subpath at the point.
        case 6: piece.moveTo(pts[i]); break;
        case 4:
            // A value of 4 takes this point and the next two as one cubic. With fewer than three
            // left, the point is skipped.
            if (i + 2 < count) {
                piece.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                i += 2;
            }
            break;
        // Any other value draws a straight line to the point.
        default: piece.lineTo(pts[i]); break;
        }
        // After a cubic, i indexes the last of its three points, so the close flag comes from that
        // point's byte.
        if (types[i] & 1)
            piece.closeSubpath();
    }
    m_canvas.continueFigure(piece);
}

void EmfPlayer::text(Reader &r, bool wide)
{
    r.skip(16 + 12); // bounds, graphics mode, scales
    TextRun run;
    run.reference = readPointL(r);
    // The string offset is from the start of the whole record, which is why it is read through
    // m_record below.
    const quint32 chars = r.u32();
    const quint32 offString = r.u32();
    run.options = r.u32();
    QRectF rect;
    // The clip rectangle is present only when EtoNoRect is clear; otherwise the advance offset
    // follows directly.
    if (!(run.options & EtoNoRect))
        rect = readRectL(r);
    const quint32 offDx = r.u32();
    if (!r.ok())
        return;
    // The rectangle matters only to opaque or clipped runs and is dropped otherwise.
    if (run.options & (gdi::EtoOpaque | gdi::EtoClipped))
        run.rect = rect;
    // A string that does not fit inside the record marks m_record failed, and nothing is drawn.
    Reader string = m_record.sub(offString, qint64(chars) * (wide ? 2 : 1));
    if (!m_record.ok())
        return;
    if (wide) {
        for (quint32 i = 0; i < chars; ++i)
            run.text.append(QChar(string.u16()));
    } else {
        // Single-byte text is decoded as Windows-1252.
        run.text = fromWindows1252(QByteArray(reinterpret_cast<const char *>(string.bytes(chars)), chars));
    }
    if (offDx != 0) {
        // With EtoPdy, each advance is an x and y pair, so the range doubles and only the x value
        // is kept. For example, 5 characters take 40 bytes.
        const int step = (run.options & gdi::EtoPdy) ? 2 : 1;
        Reader dx = m_record.sub(offDx, qint64(chars) * 4 * step);
        for (quint32 i = 0; i < chars && m_record.ok(); ++i) {
            run.advances.append(dx.i32());
            if (step == 2)
                dx.i32();
        }
    }
    // Glyph indexes name glyphs of the recording font, not characters.
    if (run.options & EtoGlyphIndex)
        run.text.clear();
    if (m_record.ok())
        m_canvas.text(run);
}

void EmfPlayer::regionPaint(quint32 type, Reader &r)
{
    r.skip(16);
    const quint32 bytes = r.u32();
    // Only FillRgn and FrameRgn carry a brush index, and PaintRgn uses the current brush. Because
    // the fields are read in record order, the stroke size follows the index.
    const quint32 brushIndex = (type == FillRgn || type == FrameRgn) ? r.u32() : 0;
    const QPointF stroke = type == FrameRgn ? readPointL(r) : QPointF();
    const QPainterPath region = readRegion(r.sub(r.pos(), bytes));
    // InvertRgn is parsed so that its fields are checked, then ignored.
    if (!r.ok() || type == InvertRgn)
        return;
    std::optional<Brush> brush = m_canvas.dc().brush;
    // An index that names no brush yields an empty optional, and nothing is painted.
    if (type != PaintRgn)
        brush = brushAt(brushIndex);
    if (!brush)
        return;
    if (type == FrameRgn) {
        QPainterPath inner;
        // The frame is a band just inside the region's bounding box. For example, a box from (0,0)
        // to (100,50) with stroke (2,3) leaves an inner box from (2,3) to (98,47), and the region
        // outside it is filled.
        inner.addRect(region.boundingRect().adjusted(stroke.x(), stroke.y(), -stroke.x(), -stroke.y()));
        m_canvas.fillOnly(region.subtracted(region.intersected(inner)), *brush);
        return;
    }
    m_canvas.fillOnly(region, *brush);
}

void EmfPlayer::gradientFill(Reader &r)
{
    r.skip(16);
    // Mode 2 is triangles of three indexes (12 bytes each); other modes are rectangles of two
    // indexes (8 bytes). Each vertex takes 16 bytes.
    const quint32 vertices = r.u32(), objects = r.u32(), mode = r.u32();
    // Checking the size up front keeps huge counts from looping over a failed reader.
    if (!r.has(qint64(vertices) * 16 + qint64(objects) * (mode == 2 ? 12 : 8)))
        return r.fail();
    QPolygonF points;
    QList<QColor> colours;
    for (quint32 i = 0; i < vertices; ++i) {
        points.append(readPointL(r));
        // Each channel is 16 bits and only its high byte is kept; for example, 0xFF00 gives 255.
        // The fourth field is read and dropped.
        const int red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
        r.u16();
        colours.append(QColor(red, green, blue));
    }
    for (quint32 i = 0; i < objects; ++i) {
        const quint32 a = r.u32(), b = r.u32(), c = mode == 2 ? r.u32() : 0;
        // An object with an out-of-range index is skipped. For rectangles c is 0, so its test
        // passes whenever a and b pass.
        if (a >= vertices || b >= vertices || c >= std::max<quint32>(vertices, 1))
            continue;
        if (mode == 2) {
            // Triangles: filled with the mean of their corner colours.
            const QColor mean((colours[a].red() + colours[b].red() + colours[c].red()) / 3,
                              (colours[a].green() + colours[b].green() + colours[c].green()) / 3,
                              (colours[a].blue() + colours[b].blue() + colours[c].blue()) / 3);
            m_canvas.fillGradient(polygonPath({points[a], points[b], points[c]}, true), QBrush(mean));
            continue;
        }
        // The rectangle spans the two vertices as opposite corners, in either order.
        const QRectF box = QRectF(points[a], points[b]).normalized();
        // Mode 0 runs the gradient along x, with its end sharing a's y; other modes run it along
        // y.
        QLinearGradient g(points[a],
                          mode == 0 ? QPointF(points[b].x(), points[a].y()) : QPointF(points[a].x(), points[b].y()));
        g.setColorAt(0, colours[a]);
        g.setColorAt(1, colours[b]);
        m_canvas.fillGradient(rectanglePath(box), QBrush(g));
    }
}

bool EmfPlayer::bitmaps(quint32 type, Reader &r)
{
    if (type != BitBlt && type != StretchBlt && type != SetDiBitsToDevice && type != StretchDiBits && type != AlphaBlend
        && type != TransparentBlt)
        return false;
    blit(type, r);
    return true;
}

const QImage *EmfPlayer::bitmap(Reader &record, quint32 usage, quint32 offBmi, quint32 cbBmi, quint32 offBits,
                                quint32 cbBits, bool alpha)
{
    // A record without bitmap info has no image, and the blit proceeds with a null image.
    if (cbBmi == 0)
        return nullptr;
    // Both offsets are from the start of the whole record, so they are taken from the record
    // reader, which any out-of-range offset marks failed.
    const Reader info = record.sub(offBmi, cbBmi);
    const Reader bits = record.sub(offBits, cbBits);
    if (!record.ok())
        return nullptr;
    // Usage 1 makes the DIB index the current palette; the palette is captured now because
    // decoding is deferred.
    const QList<QRgb> *palette = &m_canvas.dc().palette.colors;
    // Decoding is handed to BitmapSource as a callback keyed by record number; get() decides
    // whether it runs or a stored image is returned.
    return m_bitmaps.get(m_index, m_canvas, [&] {
        return decodeDib(info, bits, DibOptions{usage == 1, palette, alpha});
    });
}

void EmfPlayer::blit(quint32 type, Reader &r)
{
    r.skip(16);
    Blit b;
    const QPointF dest = readPointL(r);
    QPointF destSize, src, srcSize;
    quint32 usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    bool alpha = false;
    bool fromBottom = false;
    // The DIB records place the source origin and size before the bitmap location fields, and the
    // other blits place them after.
    if (type == SetDiBitsToDevice || type == StretchDiBits) {
        src = readPointL(r);
        srcSize = readPointL(r);
        offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        usage = r.u32();
        // SetDiBitsToDevice has no raster-operation field, so a fixed value is used.
        b.rop = type == StretchDiBits ? r.u32() : 0xCC0020;
        // SetDiBitsToDevice also has no destination size, so it draws at the source size.
        destSize = type == StretchDiBits ? readPointL(r) : srcSize;
        // The source rectangle of these two records is measured from the bitmap's bottom row; the
        // flip is applied below.
        fromBottom = true;
    } else {
        destSize = readPointL(r);
        const quint32 op = r.u32(); // raster operation, blend function or key colour
        src = readPointL(r);
        r.skip(24 + 4); // source transform, source background
        usage = r.u32();
        offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        // BitBlt has no source size and copies one source unit per destination unit.
        srcSize = type == BitBlt ? destSize : readPointL(r);
        if (type == AlphaBlend) {
            // The blend function's third byte is the constant alpha, and bit 24 asks for per-pixel
            // alpha. For example, 0x01FF0000 gives 255 with per-pixel alpha.
            b.constantAlpha = int((op >> 16) & 0xFF);
            alpha = (op >> 24) & 1;
        } else if (type == TransparentBlt) {
            // The key colour stores red in the low byte, then green, then blue.
            b.transparent = qRgb(op & 0xFF, (op >> 8) & 0xFF, (op >> 16) & 0xFF);
        } else {
            b.rop = op;
        }
    }
    if (!r.ok())
        return;
    b.dest = QRectF(dest, QSizeF(destSize.x(), destSize.y()));
    b.source = QRectF(src, QSizeF(srcSize.x(), srcSize.y()));
    b.image = bitmap(m_record, usage, offBmi, cbBmi, offBits, cbBits, alpha);
    if (b.image && fromBottom && dibBottomUp(m_record.sub(offBmi, cbBmi)))
        b.source.moveTop(b.image->height() - b.source.top() - b.source.height());
    if (m_record.ok())
        m_canvas.blit(b);
}

} // namespace tervolo::metafile
