// Windows metafiles: the optional placeable header, the standard header and
// 16-bit records whose parameters mostly come in reverse order.
#include "libs/metafile/metafile_picture.h"
#include "libs/metafile/metafile_shapes.h"
#include "libs/runtime/numbers.h"
#include "libs/settings/text_codec.h"

namespace tervolo::metafile {
namespace {

// clang-format off
enum Function : quint16 {
    Eof = 0x0000, SaveDc = 0x001E, RealizePalette = 0x0035, SetPalEntries = 0x0037,
    CreatePalette = 0x00F7, SetBkMode = 0x0102, SetMapMode = 0x0103, SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106, SetStretchBltMode = 0x0107, SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127, InvertRegion = 0x012A, PaintRegion = 0x012B, SelectClipRegion = 0x012C,
    SelectObject = 0x012D, SetTextAlign = 0x012E, ResizePalette = 0x0139,
    DibCreatePatternBrush = 0x0142, DeleteObject = 0x01F0, CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201, SetTextColor = 0x0209, SetWindowOrg = 0x020B, SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D, SetViewportExt = 0x020E, OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211, LineTo = 0x0213, MoveTo = 0x0214, OffsetClipRgn = 0x0220,
    FillRegion = 0x0228, SelectPalette = 0x0234, CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC, Polygon = 0x0324,
    Polyline = 0x0325, ScaleWindowExt = 0x0410, ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415, IntersectClipRect = 0x0416, Ellipse = 0x0418, Rectangle = 0x041B,
    SetPixel = 0x041F, FrameRegion = 0x0429, AnimatePalette = 0x0436, TextOut = 0x0521,
    PolyPolygon = 0x0538, RoundRect = 0x061C, PatBlt = 0x061D, CreateRegion = 0x06FF,
    Arc = 0x0817, Pie = 0x081A, Chord = 0x0830, BitBlt = 0x0922, DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32, StretchBlt = 0x0B23, DibStretchBlt = 0x0B41, SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};
// clang-format on

constexpr quint32 PlaceableKey = 0x9AC6CDD7;

// Points stored y first, as most WMF records keep them.
QPointF yx(Reader &r)
{
    // Each coordinate is a signed 16-bit word, and the y word comes first in the stream, so the
    // two are swapped into (x, y) on return.
    const double y = r.i16();
    const double x = r.i16();
    return {x, y};
}

// Reads x before y, for the few places that store them that way: polygon point lists and the
// ExtTextOut rectangle.
QPointF xy(Reader &r)
{
    const double x = r.i16();
    const double y = r.i16();
    return {x, y};
}

// bottom, right, top, left
QRectF reversedRect(Reader &r)
{
    // The four words are bottom, right, top, left, so the first pair read is the bottom-right
    // corner. For example, 10, 20, 0, 5 gives QRectF((5,0),(20,10)). The rectangle is not
    // normalized.
    const QPointF bottomRight = yx(r);
    const QPointF topLeft = yx(r);
    return QRectF(topLeft, bottomRight);
}

QPolygonF points(Reader &r, qint64 count)
{
    QPolygonF result;
    // Each point takes four bytes. A negative count or too few remaining bytes marks the reader
    // failed and yields an empty polygon; run() then refuses the record.
    if (count < 0 || !r.has(count * 4)) {
        r.fail();
        return result;
    }
    result.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        result.append(xy(r));
    return result;
}

// Takes the reader by value, so peeking at the header leaves the caller's position alone. A
// 12-byte header is the core format, whose rows run bottom-up; otherwise the signed height after
// the width decides.
bool dibBottomUp(Reader r)
{
    const quint32 size = r.u32();
    if (size == 12)
        return true;
    r.u32();
    return r.i32() > 0;
}

// A monochrome device-dependent bitmap (the pattern of old pattern brushes):
// set bits are white, clear ones black. Other depths are not drawn.
DibResult monoBitmap16(Reader r, bool reservedGap)
{
    r.i16(); // type
    const int width = r.i16();
    const int height = r.i16();
    const int widthBytes = r.i16();
    const int planes = r.u8();
    const int bitsPixel = r.u8();
    if (reservedGap)
        r.skip(4); // the pointer to the bits, meaningless in a file
    // A row must hold at least width bits, or the pixel loop below would read past the row's
    // stored bytes.
    if (!r.ok() || width <= 0 || height <= 0 || widthBytes * 8 < width)
        return {DibStatus::Broken, {}};
    if (planes != 1 || bitsPixel != 1)
        return {DibStatus::Unsupported, {}};
    // A null result is treated as too few bytes for the rows.
    const uchar *bits = r.bytes(qint64(widthBytes) * height);
    if (!bits)
        return {DibStatus::Broken, {}};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Bits are read most significant first: pixel x = 10 is bit 5 (7 - 10 % 8) of byte 1 (10 /
        // 8) in its row.
        for (int x = 0; x < width; ++x)
            line[x] = (bits[y * widthBytes + x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return {DibStatus::Ok, image};
}

// Plays the indexed records onto a Canvas. handle offers each record to the state, clipping,
// shapes and objects groups, then the blits. parseWmf uses it for a measuring run with a store,
// and playWmf uses it with none.
class WmfPlayer {
public:
    WmfPlayer(const Picture &picture, Picture *store, Canvas &canvas)
        : m_picture(picture), m_bitmaps(picture, store), m_canvas(canvas)
    {
    }

    bool run();
    // The first window whose extents were both nonzero, taken with the window origin current at
    // that moment; empty if none was set.
    std::optional<QRectF> firstWindow() const { return m_firstWindow; }

private:
    void handle(quint32 index, const Record &record, Reader &r);
    bool state(quint16 f, Reader &r);
    bool clipping(quint16 f, Reader &r);
    bool shapes(quint16 f, Reader &r);
    bool objects(quint16 f, Reader &r);
    bool bitmaps(quint32 index, quint16 f, quint32 words, Reader &r);
    void createObject(GdiObject object);
    void textOut(Reader &r);
    void extTextOut(Reader &r);
    void region(quint16 f, Reader &r);
    void createRegion(Reader &r);
    void paletteEntries(Reader &r, bool create);
    void blit(quint32 index, Reader &r, QRectF dest, QRectF source, quint32 rop, bool fromBottom);
    QString decodeText(const uchar *bytes, qsizetype count) const;

    const Picture &m_picture;
    BitmapSource m_bitmaps;
    Canvas &m_canvas;
    std::optional<QRectF> m_firstWindow;
    // Lets handlers that lack an index parameter, such as pattern brush creation, key bitmaps by
    // record.
    quint32 m_index = 0; // the record being played
};

bool WmfPlayer::run()
{
    for (quint32 i = 0; i < m_picture.records.size(); ++i) {
        const Record &record = m_picture.records[i];
        Reader r = m_picture.recordReader(record);
        // Skips the record's own size (four bytes) and function (two bytes), so every handler
        // starts at its first parameter.
        r.skip(6);
        m_index = i;
        handle(i, record, r);
        // A handler that reads past its record leaves the reader failed, which becomes a refusal
        // naming the record. The run stops with false as soon as the canvas reports failure,
        // checked after every record.
        if (!r.ok())
            m_canvas.refuse(QStringLiteral("record %1 (function 0x%2) is too short for its contents")
                                .arg(i)
                                .arg(record.type, 4, 16, QLatin1Char('0')));
        if (m_canvas.failed())
            return false;
    }
    return true;
}

void WmfPlayer::handle(quint32 index, const Record &record, Reader &r)
{
    const auto f = quint16(record.type);
    // Each group returns false for functions it does not handle, so the first group that claims
    // the function wins and the rest are not tried.
    if (state(f, r) || clipping(f, r) || shapes(f, r) || objects(f, r))
        return;
    // record.size is stored in bytes by indexRecords, so halving it gives back the word count the
    // blit size test needs.
    bitmaps(index, f, record.size / 2, r); // anything else is skipped
}

bool WmfPlayer::state(quint16 f, Reader &r)
{
    DcState &dc = m_canvas.dc();
    switch (f) {
    case SetBkColor: dc.bkColor = r.u32(); break;
    case SetTextColor: dc.textColor = r.u32(); break;
    // Only the value 2 means opaque; any other value leaves the background transparent.
    case SetBkMode: dc.opaqueBackground = r.u16() == 2; break;
    case SetMapMode: {
        const quint16 mode = r.u16();
        // Map modes outside the known range are ignored and the current one is kept.
        if (mode >= gdi::MmText && mode <= gdi::MmAnisotropic)
            dc.mapMode = mode;
        break;
    }
    case SetRop2: dc.rop2 = r.u16(); break;
    // The value 2 selects winding fill; anything else means alternate fill.
    case SetPolyFillMode: dc.windingFill = r.u16() == 2; break;
    case SetStretchBltMode: dc.stretchMode = r.u16(); break;
    case SetTextAlign: dc.textAlign = r.u16(); break;
    case SetTextCharExtra: dc.charExtra = r.i16(); break;
    case SetWindowOrg: dc.windowOrg = yx(r); break;
    case SetWindowExt: {
        dc.windowExt = yx(r);
        // For example, SetWindowOrg(100, 50) then SetWindowExt(2000, 1000) gives a first window of
        // 2000×1000 at (100, 50). Later origin changes do not move it.
        if (!m_firstWindow && dc.windowExt.x() != 0 && dc.windowExt.y() != 0)
            m_firstWindow = QRectF(dc.windowOrg, QSizeF(dc.windowExt.x(), dc.windowExt.y()));
        break;
    }
    case SetViewportOrg: dc.viewportOrg = yx(r); break;
    case SetViewportExt: dc.viewportExt = yx(r); break;
    case OffsetWindowOrg: dc.windowOrg += yx(r); break;
    case OffsetViewportOrg: dc.viewportOrg += yx(r); break;
    case ScaleWindowExt:
    case ScaleViewportExt: {
        // The parameters come reversed: y denominator, y numerator, x denominator, x numerator.
        // Extent (1000, 500) scaled by x 3/2 and y 1/4 becomes (1500, 125).
        const double yDenom = r.i16(), yNum = r.i16(), xDenom = r.i16(), xNum = r.i16();
        QPointF &ext = f == ScaleWindowExt ? dc.windowExt : dc.viewportExt;
        // A zero denominator leaves the extent unchanged rather than dividing by it.
        if (xDenom != 0 && yDenom != 0)
            ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
        break;
    }
    case SaveDc: m_canvas.saveDc(); break;
    case RestoreDc: m_canvas.restoreDc(r.i16()); break;
    default: return false;
    }
    return true;
}

bool WmfPlayer::clipping(quint16 f, Reader &r)
{
    switch (f) {
    case ExcludeClipRect: m_canvas.excludeClipRect(reversedRect(r)); break;
    case IntersectClipRect: m_canvas.intersectClipRect(reversedRect(r)); break;
    case OffsetClipRgn: m_canvas.offsetClip(yx(r)); break;
    case SelectClipRegion: {
        const quint16 index = r.u16();
        // Region objects keep their path in logical units and are mapped to device space with the
        // transform current at selection. An empty slot or a slot holding a non-region object
        // resets the clip instead.
        const GdiObject *object = m_canvas.object(index);
        const auto *region = object ? std::get_if<Region>(object) : nullptr;
        if (region)
            m_canvas.combineClip(m_canvas.logicalToDevice().map(region->path), gdi::RgnCopy);
        else
            m_canvas.resetClip();
        break;
    }
    default: return false;
    }
    return true;
}

bool WmfPlayer::shapes(quint16 f, Reader &r)
{
    switch (f) {
    case MoveTo: m_canvas.moveTo(yx(r)); break;
    case LineTo: m_canvas.lineTo(yx(r)); break;
    case Rectangle: m_canvas.fillAndStroke(rectanglePath(reversedRect(r))); break;
    case Ellipse: m_canvas.fillAndStroke(ellipsePath(reversedRect(r))); break;
    case RoundRect: {
        // The corner height and width come before the rectangle, height first.
        const double h = r.i16(), w = r.i16();
        m_canvas.fillAndStroke(roundRectPath(reversedRect(r), w, h));
        break;
    }
    case Arc:
    case Chord:
    case Pie: {
        // The end point is stored before the start point, and both come before the bounding box.
        const QPointF end = yx(r), start = yx(r);
        const QRectF box = reversedRect(r);
        const ArcShape shape = f == Arc ? ArcShape::Arc : f == Chord ? ArcShape::Chord : ArcShape::Pie;
        const QPainterPath path = arcPath(box, start, end, m_canvas.arcClockwise(), shape);
        // An arc is an open curve, so it is only stroked; chords and pies are closed and also
        // filled.
        if (shape == ArcShape::Arc)
            m_canvas.strokeOnly(path);
        else
            m_canvas.fillAndStroke(path);
        break;
    }
    case Polygon:
    case Polyline: {
        // The signed count comes first, so a negative value fails the reader inside points().
        const QPolygonF pts = points(r, r.i16());
        if (f == Polygon)
            m_canvas.fillAndStroke(polygonPath(pts, true));
        else
            m_canvas.strokeOnly(polygonPath(pts, false));
        break;
    }
    case PolyPolygon: {
        const quint16 count = r.u16();
        QList<quint32> counts;
        qint64 total = 0;
        // All counts come first, then every point in one run. The loop stops early once the reader
        // fails, and a qint64 total cannot overflow even at 65535 counts of 65535.
        for (int i = 0; i < count && r.ok(); ++i) {
            counts.append(r.u16());
            total += counts.last();
        }
        m_canvas.fillAndStroke(polyPolyPath(points(r, total), counts, true));
        break;
    }
    case SetPixel: {
        // The colour comes before the point.
        const quint32 colour = r.u32();
        m_canvas.setPixel(yx(r), colour);
        break;
    }
    case TextOut: textOut(r); break;
    case ExtTextOut: extTextOut(r); break;
    case FillRegion:
    case FrameRegion:
    case PaintRegion:
    case InvertRegion: region(f, r); break;
    default: return false;
    }
    return true;
}

QString WmfPlayer::decodeText(const uchar *bytes, qsizetype count) const
{
    // The bytes are read as Windows-1252 whatever character set the selected font names.
    return fromWindows1252(QByteArray(reinterpret_cast<const char *>(bytes), count));
}

void WmfPlayer::textOut(Reader &r)
{
    const qint16 length = r.i16();
    // The string is padded to an even length, so length + (length & 1) bytes are consumed before
    // the reference point. For example, length 5 consumes 6 bytes and decodes 5.
    const uchar *text = r.bytes(length < 0 ? -1 : length + (length & 1));
    TextRun run;
    run.reference = yx(r);
    if (text)
        run.text = decodeText(text, length);
    // The run is passed on only if every read, the point included, succeeded.
    if (r.ok())
        m_canvas.text(run);
}

void WmfPlayer::extTextOut(Reader &r)
{
    TextRun run;
    run.reference = yx(r);
    const qint16 length = r.i16();
    run.options = r.u16();
    // The clipping/opaque rectangle is present only when one of these two options is set, and it
    // is stored x first.
    if (run.options & (gdi::EtoOpaque | gdi::EtoClipped)) {
        const QPointF topLeft = xy(r), bottomRight = xy(r);
        run.rect = QRectF(topLeft, bottomRight);
    }
    const uchar *text = r.bytes(length < 0 ? -1 : length);
    if (!text)
        return;
    run.text = decodeText(text, length);
    // The advances follow the string, which some writers pad to a word.
    if ((length & 1) && r.remaining() >= 2 * qint64(length) + 1)
        r.skip(1);
    // Advances are taken only when all of them are present. Otherwise the run has none, and layout
    // falls back to the font's own character widths.
    if (r.remaining() >= 2 * qint64(length)) {
        for (int i = 0; i < length; ++i)
            run.advances.append(r.i16());
    }
    m_canvas.text(run);
}

void WmfPlayer::region(quint16 f, Reader &r)
{
    const quint16 regionIndex = r.u16();
    // Parameter order: region index, a brush index for fill and frame, then frame height and width
    // for frame only.
    const quint16 brushIndex = (f == FillRegion || f == FrameRegion) ? r.u16() : 0;
    const double height = f == FrameRegion ? r.i16() : 0;
    const double width = f == FrameRegion ? r.i16() : 0;
    if (!r.ok())
        return;
    const GdiObject *object = m_canvas.object(regionIndex);
    const auto *region = object ? std::get_if<Region>(object) : nullptr;
    if (!region)
        return;
    // PaintRegion uses the selected brush. Fill and frame need a brush object in their slot, or
    // nothing is drawn.
    Brush brush = m_canvas.dc().brush;
    if (f != PaintRegion && f != InvertRegion) {
        const GdiObject *brushObject = m_canvas.object(brushIndex);
        const auto *chosen = brushObject ? std::get_if<Brush>(brushObject) : nullptr;
        if (!chosen)
            return;
        brush = *chosen;
    }
    if (f == InvertRegion)
        return; // inverting needs the destination pixels; nothing sound to draw
    if (f == FrameRegion) {
        // The frame is the region less the region shrunk by the stroke size.
        const QRectF b = region->path.boundingRect();
        QPainterPath inner;
        inner.addRect(b.adjusted(width, height, -width, -height));
        m_canvas.fillOnly(region->path.subtracted(region->path.intersected(inner)), brush);
        return;
    }
    m_canvas.fillOnly(region->path, brush);
}

} // namespace

namespace {

void WmfPlayer::createObject(GdiObject object)
{
    // New objects take the lowest free slot. The indices used by later select and delete records
    // therefore depend on every earlier creation and deletion, in order.
    m_canvas.storeObject(quint32(m_canvas.lowestFreeSlot()), std::move(object));
}

bool WmfPlayer::objects(quint16 f, Reader &r)
{
    switch (f) {
    case SelectObject:
    // Palettes share the object table with pens, brushes and fonts, so they are selected through
    // the same call.
    case SelectPalette: m_canvas.selectObject(r.u16()); break;
    case DeleteObject: m_canvas.deleteObject(r.u16()); break;
    case CreatePenIndirect: {
        Pen pen;
        pen.style = r.u16();
        // The width is a point pair: its x word, made non-negative, is the width, and the y word
        // after it is dropped.
        pen.width = std::abs(r.i16());
        r.i16();
        pen.color = r.u32();
        if (r.ok())
            createObject(pen);
        break;
    }
    case CreateBrushIndirect: {
        Brush brush;
        brush.style = r.u16();
        brush.color = r.u32();
        brush.hatch = r.u16();
        if (brush.style != gdi::BsNull && brush.style != gdi::BsHatched)
            brush.style = gdi::BsSolid; // the pattern styles need a bitmap
        if (r.ok())
            createObject(brush);
        break;
    }
    case CreateFontIndirect: {
        Font font;
        // Fields follow the LOGFONT layout; those the canvas does not use are read and discarded
        // so the later fields line up.
        font.height = r.i16();
        font.width = r.i16();
        font.escapement = r.i16();
        r.i16(); // orientation
        font.weight = r.i16();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        font.charSet = r.u8();
        r.skip(3); // precision, clipping, quality
        font.pitchAndFamily = r.u8();
        if (!r.ok())
            break;
        // The face name runs to its terminator, at most 32 bytes, or to the
        // end of the record.
        const qsizetype room = std::min<qsizetype>(r.remaining(), 32);
        const uchar *name = r.bytes(room);
        // Without a zero byte in the room, the whole room is the name.
        const qsizetype length = std::find(name, name + room, 0) - name;
        font.face = decodeText(name, length);
        createObject(font);
        break;
    }
    case CreatePalette: paletteEntries(r, true); break;
    case SetPalEntries:
    case AnimatePalette: paletteEntries(r, false); break;
    case ResizePalette: {
        const quint16 count = r.u16();
        // Growing the palette appends black entries; shrinking it drops those at the end.
        m_canvas.dc().palette.colors.resize(count, qRgb(0, 0, 0));
        break;
    }
    case RealizePalette: break;
    case CreateRegion: createRegion(r); break;
    case CreatePatternBrush:
    case DibCreatePatternBrush: {
        // The old form carries the 16-bit bitmap header with a reserved pointer gap. The DIB form
        // starts with a style word and a colour usage word.
        const int style = f == CreatePatternBrush ? int(gdi::BsPattern) : int(r.u16());
        const quint16 usage = f == CreatePatternBrush ? 0 : r.u16();
        const Reader data = r.rest();
        // A usage of 1 means the DIB's colour table holds indices into this palette rather than
        // RGB values.
        const QList<QRgb> *palette = &m_canvas.dc().palette.colors;
        // The brush is created even when no image comes back, with an empty pattern, so slot
        // numbering stays in step with the file.
        Brush brush{gdi::BsDibPattern, 0, 0, {}};
        // The decoder runs on a copy of the remaining bytes; a null pointer back means no usable
        // image.
        if (const QImage *image = m_bitmaps.get(m_index, m_canvas, [&] {
                if (style == gdi::BsPattern)
                    return monoBitmap16(data, f == CreatePatternBrush);
                return decodePackedDib(data, DibOptions{usage == 1, palette, false});
            }))
            brush.pattern = *image;
        createObject(brush);
        break;
    }
    default: return false;
    }
    return true;
}

void WmfPlayer::paletteEntries(Reader &r, bool create)
{
    const quint16 start = r.u16();
    const quint16 count = r.u16();
    // Each entry takes four bytes: red, green, blue and a flags byte, which is skipped.
    if (!r.has(qint64(count) * 4))
        return r.fail();
    Palette palette;
    for (int i = 0; i < count; ++i) {
        const quint8 red = r.u8(), green = r.u8(), blue = r.u8();
        r.u8();
        palette.colors.append(qRgb(red, green, blue));
    }
    if (create)
        return createObject(palette);
    QList<QRgb> &colors = m_canvas.dc().palette.colors;
    // Entries past the current size of the context's palette are dropped. For example, a 16-entry
    // palette given start 14 and count 4 changes only entries 14 and 15.
    for (int i = 0; i < count && start + i < colors.size(); ++i)
        colors[start + i] = palette.colors[i];
}

void WmfPlayer::createRegion(Reader &r)
{
    r.skip(10); // next in chain, object type, object count, region size
    const qint16 scans = r.i16();
    r.skip(2 + 8); // largest scan, bounds
    if (scans < 0)
        return r.fail();
    Region region;
    for (int s = 0; s < scans && r.ok(); ++s) {
        const quint16 count = r.u16();
        const double top = r.u16(), bottom = r.u16();
        // A scan is a coordinate count, top, bottom, count/2 left-right pairs, then the count
        // repeated. An odd count, or fewer than count*2+2 bytes, fails the reader.
        if (count % 2 || !r.has(qint64(count) * 2 + 2))
            return r.fail();
        for (int i = 0; i < count / 2; ++i) {
            const double left = r.u16(), right = r.u16();
            region.path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        r.u16(); // the count again
    }
    region.path.setFillRule(Qt::WindingFill); // overlapping rectangles unite
    if (r.ok())
        createObject(region);
}

bool WmfPlayer::bitmaps(quint32 index, quint16 f, quint32 words, Reader &r)
{
    // The blits exist with and without a bitmap; without one the record is
    // exactly (function >> 8) + 3 words long and has a reserved word.
    const bool withoutBitmap = words == quint32(f >> 8) + 3;
    switch (f) {
    case PatBlt: {
        // PatBlt has no source: the raster operation, height, width, then the destination corner.
        const quint32 rop = r.u32();
        const double h = r.i16(), w = r.i16();
        const QPointF at = yx(r);
        blit(index, r, QRectF(at, QSizeF(w, h)), {}, rop, false);
        break;
    }
    case BitBlt:
    case DibBitBlt: {
        const quint32 rop = r.u32();
        const QPointF src = yx(r);
        // The bitmap-less form has an extra reserved word before the size.
        if (withoutBitmap)
            r.i16();
        const double h = r.i16(), w = r.i16();
        const QPointF dest = yx(r);
        // The record is still claimed, so handle skips it instead of passing it on.
        if (f == BitBlt && !withoutBitmap)
            break; // device-dependent bitmaps: not drawn
        blit(index, r, QRectF(dest, QSizeF(w, h)), QRectF(src, QSizeF(w, h)), rop, false);
        break;
    }
    case StretchBlt:
    case DibStretchBlt:
    case StretchDib: {
        const quint32 rop = r.u32();
        // Only StretchDib has a colour usage word, and only it has no bitmap-less form, so its
        // words are never adjusted for one.
        const quint16 usage = f == StretchDib ? r.u16() : 0;
        const double sh = r.i16(), sw = r.i16();
        const QPointF src = yx(r);
        if (withoutBitmap && f != StretchDib)
            r.i16();
        const double dh = r.i16(), dw = r.i16();
        const QPointF dest = yx(r);
        if (f == StretchBlt && !withoutBitmap)
            break;
        Q_UNUSED(usage);
        blit(index, r, QRectF(dest, QSizeF(dw, dh)), QRectF(src, QSizeF(sw, sh)), rop, f == StretchDib);
        break;
    }
    case SetDibToDev: {
        r.skip(6); // colour usage, scan count, first scan
        const QPointF src = yx(r);
        const double h = r.i16(), w = r.i16();
        const QPointF dest = yx(r);
        // SetDibToDev has no raster operation of its own, so a fixed one is used.
        blit(index, r, QRectF(dest, QSizeF(w, h)), QRectF(src, QSizeF(w, h)), 0xCC0020, true);
        break;
    }
    default: return false;
    }
    return true;
}

void WmfPlayer::blit(quint32 index, Reader &r, QRectF dest, QRectF source, quint32 rop, bool fromBottom)
{
    // Parameters that ran past the record leave the reader failed, and then nothing is drawn.
    if (!r.ok())
        return;
    Blit b;
    b.dest = dest;
    b.rop = rop;
    // Whatever follows the parameters is the packed bitmap. With nothing left (PatBlt or the
    // bitmap-less forms), the blit has no image.
    if (r.remaining() > 0) {
        const Reader dib = r.rest();
        const DcState &dc = m_canvas.dc();
        b.image = m_bitmaps.get(index, m_canvas, [&] {
            return decodePackedDib(dib, DibOptions{false, &dc.palette.colors, false});
        });
        // For bottom-up bitmaps the record counts source y from the bottom row. For example, image
        // height 100 with source top 10 and height 20 gives a new top of 70.
        if (b.image && fromBottom && dibBottomUp(dib))
            source.moveTop(b.image->height() - source.top() - source.height());
    }
    b.source = source;
    m_canvas.blit(b);
}

} // namespace

namespace {

// The placeable header, when there is one: the frame and its units per inch.
bool readPlaceable(Reader &r, Picture &p, std::optional<QRectF> &placeable, QString &error)
{
    if (r.u32() != PlaceableKey) {
        // Without the key, the reader rewinds so the standard header is read from the first byte.
        r.seek(0);
        return true;
    }
    // The handle word has no meaning in a file.
    r.u16();
    const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
    const quint16 inch = r.u16();
    r.skip(6); // reserved, checksum (often wrong; not a reason to refuse)
    if (!r.ok() || inch == 0 || left == right || top == bottom) {
        error = QStringLiteral("the placeable header gives no size");
        return false;
    }
    // The frame is normalized, so a header giving the corners in either order yields the same
    // frame.
    placeable = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    p.unitsPerInch = inch;
    return true;
}

bool indexRecords(Reader &r, Picture &p, quint32 fileWords, QString &error)
{
    bool sawEof = false;
    while (r.remaining() > 0 && !sawEof) {
        const qsizetype at = r.pos();
        const quint32 words = r.u32();
        const quint16 function = r.u16();
        // A record shorter than three words cannot hold its own size and function, and one longer
        // than the rest of the file cannot be read.
        if (!r.ok() || words < 3 || qint64(words) * 2 > r.size() - at) {
            error = QStringLiteral("record %1 has an impossible size").arg(p.records.size());
            return false;
        }
        if (qsizetype(p.records.size()) >= MaxRecords) {
            error = QStringLiteral("the metafile has too many records");
            return false;
        }
        // Each entry keeps the byte offset, the byte size and the function, so playback can
        // re-read any record directly.
        p.records.push_back({quint32(at), words * 2, function});
        // Indexing stops at the end record; any bytes after it are ignored.
        sawEof = function == Eof;
        r.seek(at + qint64(words) * 2);
    }
    // Without its end record, a file shorter than its header says is cut off.
    // (Some writers count the placeable header in the length; allow that.)
    if (!sawEof && qint64(fileWords) * 2 > p.bytes.size()) {
        error = QStringLiteral("the metafile ends early");
        return false;
    }
    return true;
}

// Playback starts with the window and the viewport both on the picture
// frame, so the file's own window settings map onto the frame.
void startOn(Picture &p, const QRectF &frame)
{
    p.frame = frame;
    p.initial.mapMode = gdi::MmAnisotropic;
    p.initial.windowOrg = p.initial.viewportOrg = frame.topLeft();
    p.initial.windowExt = p.initial.viewportExt = QPointF(frame.width(), frame.height());
    // Units per inch become units per millimetre; for example, 1440 gives about 56.7.
    p.units.perMmX = p.units.perMmY = p.unitsPerInch / 25.4;
}

// No stated size: the first window the file sets is the frame, read at 1440
// units per inch; failing that, what it draws, read as pixels.
void settleUnstatedFrame(Picture &p, const WmfPlayer &player, const Canvas &check)
{
    // The frame settled here replaces the 1×1 placeholder that parseWmf starts with.
    if (const auto window = player.firstWindow()) {
        p.unitsPerInch = 1440;
        startOn(p, window->normalized());
    } else if (const auto bounds = check.drawnBounds()) {
        p.unitsPerInch = 96;
        // A zero width or height grows by one unit, so a single point at (5,5) gives a 1×1 frame
        // rather than an empty one.
        startOn(p, bounds->adjusted(0, 0, bounds->width() > 0 ? 0 : 1, bounds->height() > 0 ? 0 : 1));
    }
}

} // namespace

bool parseWmf(Picture &p, QString &error)
{
    Reader r(reinterpret_cast<const uchar *>(p.bytes.constData()), p.bytes.size());
    std::optional<QRectF> placeable;
    if (!readPlaceable(r, p, placeable, error))
        return false;
    // The standard header: type, size in words, version, file size in words, object count, then
    // six more bytes skipped.
    const quint16 type = r.u16(), headerWords = r.u16(), version = r.u16();
    const quint32 fileWords = r.u32();
    const quint16 objects = r.u16();
    r.skip(6);
    if (!r.ok() || (type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) {
        error = QStringLiteral("the metafile header is damaged");
        return false;
    }
    // Marks where the records begin.
    p.headerEnd = quint32(r.pos());
    if (!indexRecords(r, p, fileWords, error))
        return false;
    // Each slot needs a record to create its object, so more slots than records cannot be filled.
    if (objects > p.records.size()) {
        error = QStringLiteral("the object table is larger than the file can fill");
        return false;
    }
    p.objectSlots = objects;
    // With no placeable header, a 1×1 frame stands in only for the measuring run; the frame is
    // settled after it.
    startOn(p, placeable.value_or(QRectF(0, 0, 1, 1)));

    // A canvas without a painter takes the measuring path: nothing is drawn, but bounds, errors
    // and the first window are gathered.
    Canvas check(nullptr, p.units, p.objectSlots);
    check.dc() = p.initial;
    // Passing the picture as the store keeps what the bitmap source records during this run in p.
    WmfPlayer player(p, &p, check);
    if (!player.run()) {
        error = check.error();
        return false;
    }
    if (!placeable)
        settleUnstatedFrame(p, player, check);
    // Natural size assumes 96 pixels per inch. A 1440×720 frame at 1440 units per inch becomes
    // 96×48; each side is clamped to 1..1048576.
    const double scale = 96.0 / p.unitsPerInch;
    p.naturalSize = QSize(int(std::clamp<qint64>(wholeNumber(p.frame.width() * scale), 1, 1 << 20)),
                          int(std::clamp<qint64>(wholeNumber(p.frame.height() * scale), 1, 1 << 20)));
    return true;
}

// Playing for output passes no store, so the picture itself is left unchanged.
void playWmf(const Picture &picture, Canvas &canvas) { WmfPlayer(picture, nullptr, canvas).run(); }

} // namespace tervolo::metafile
