// Enhanced metafiles: the header, the record walk, and the records that
// change the drawing state, the mapping and the object table.
#include "libs/metafile/metafile_emf.h"

#include "libs/runtime/numbers.h"

#include <cmath>

namespace tervolo::metafile {
namespace {

// clang-format off
enum Type : quint32 {
    // The record type numbers handled here. Any other type is skipped by handle.
    Eof = 14, SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20,
    SetStretchBltMode = 21, SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25,
    SetWindowExtEx = 9, SetWindowOrgEx = 10, SetViewportExtEx = 11, SetViewportOrgEx = 12,
    ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDc = 33, RestoreDc = 34,
    SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37, CreatePen = 38,
    CreateBrushIndirect = 39, DeleteObject = 40, SelectPalette = 48, CreatePalette = 49,
    SetPaletteEntries = 50, ResizePalette = 51, SetArcDirection = 57,
    ExtCreateFontIndirectW = 82, CreateMonoBrush = 93, CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
};
// clang-format on

constexpr quint32 EmfSignature = 0x464D4520;
constexpr qsizetype HeaderBytes = 88;

// An XFORM is six 32-bit floats in the same order as QTransform's constructor takes them.
QTransform readXform(Reader &r)
{
    const double m11 = r.f32(), m12 = r.f32(), m21 = r.f32(), m22 = r.f32();
    const double dx = r.f32(), dy = r.f32();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

} // namespace

// Two signed 32-bit coordinates; readPointS reads the 16-bit form.
QPointF readPointL(Reader &r)
{
    const double x = r.i32();
    const double y = r.i32();
    return {x, y};
}

QPointF readPointS(Reader &r)
{
    const double x = r.i16();
    const double y = r.i16();
    return {x, y};
}

// The rectangle is built from its two corners, so width is right minus left with no extra unit. A
// reversed rectangle has a negative size unless the caller normalizes it.
QRectF readRectL(Reader &r)
{
    const QPointF topLeft = readPointL(r);
    const QPointF bottomRight = readPointL(r);
    return QRectF(topLeft, bottomRight);
}

QPolygonF readPoints(Reader &r, qint64 count, bool small)
{
    QPolygonF result;
    // The count is checked against the remaining bytes before reserve, so a huge count from the
    // file allocates nothing; it marks the reader failed and returns an empty polygon.
    if (count < 0 || !r.has(count * (small ? 4 : 8))) {
        r.fail();
        return result;
    }
    result.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        result.append(small ? readPointS(r) : readPointL(r));
    return result;
}

// Takes the reader by value, so the caller's position does not move.
QPainterPath readRegion(Reader r)
{
    // The skips step over the region data header around its rectangle count; each rectangle then
    // takes 16 bytes.
    r.skip(8); // header size, type
    const quint32 count = r.u32();
    r.skip(4 + 16); // size, bounds
    QPainterPath path;
    if (!r.has(qint64(count) * 16)) {
        r.fail();
        return path;
    }
    for (quint32 i = 0; i < count; ++i)
        path.addRect(readRectL(r).normalized());
    path.setFillRule(Qt::WindingFill); // overlapping rectangles unite
    return path;
}

// Each record gets a fresh reader over its own bytes, and m_record stays set so that handlers can
// resolve offsets measured from the record start. The 8-byte skip passes the type and size fields.
// Reading past the end of a record refuses the file, and play stops at the first refusal.
bool EmfPlayer::run()
{
    for (quint32 i = 0; i < m_picture.records.size(); ++i) {
        const Record &record = m_picture.records[i];
        m_record = m_picture.recordReader(record);
        m_index = i;
        Reader r = m_record;
        r.skip(8);
        handle(record.type, r);
        if (!r.ok() || !m_record.ok())
            m_canvas.refuse(
                QStringLiteral("record %1 (type %2) is too short for its contents").arg(i).arg(record.type));
        if (m_canvas.failed())
            return false;
    }
    return true;
}

void EmfPlayer::handle(quint32 type, Reader &r)
{
    // The groups are tried in order and the first that claims the type stops the chain.
    const bool known = state(type, r) || mapping(type, r) || objects(type, r) || paths(type, r) || clipping(type, r)
        || shapes(type, r) || polys(type, r) || bitmaps(type, r);
    Q_UNUSED(known); // anything that no group knows is skipped
}

bool EmfPlayer::state(quint32 type, Reader &r)
{
    DcState &dc = m_canvas.dc();
    switch (type) {
    // Mode 2 is opaque; any other value makes the background transparent.
    case SetBkMode: dc.opaqueBackground = r.u32() == 2; break;
    // Mode 2 is winding fill; any other value is alternate.
    case SetPolyFillMode: dc.windingFill = r.u32() == 2; break;
    case SetRop2: dc.rop2 = int(r.u32()); break;
    case SetStretchBltMode: dc.stretchMode = int(r.u32()); break;
    case SetTextAlign: dc.textAlign = int(r.u32()); break;
    case SetTextColor: dc.textColor = r.u32(); break;
    case SetBkColor: dc.bkColor = r.u32(); break;
    // Direction 2 is clockwise; any other value is counterclockwise.
    case SetArcDirection: dc.clockwiseArcs = r.u32() == 2; break;
    case SaveDc: m_canvas.saveDc(); break;
    case RestoreDc: m_canvas.restoreDc(r.i32()); break;
    default: return false;
    }
    return true;
}

bool EmfPlayer::mapping(quint32 type, Reader &r)
{
    DcState &dc = m_canvas.dc();
    switch (type) {
    case SetMapMode: {
        const quint32 mode = r.u32();
        // A mode outside the known range is ignored and the previous one is kept.
        if (mode >= gdi::MmText && mode <= gdi::MmAnisotropic)
            dc.mapMode = int(mode);
        break;
    }
    case SetWindowExtEx: dc.windowExt = readPointL(r); break;
    case SetWindowOrgEx: dc.windowOrg = readPointL(r); break;
    case SetViewportExtEx: dc.viewportExt = readPointL(r); break;
    case SetViewportOrgEx: dc.viewportOrg = readPointL(r); break;
    case ScaleViewportExtEx:
    case ScaleWindowExtEx: {
        const double xNum = r.i32(), xDenom = r.i32(), yNum = r.i32(), yDenom = r.i32();
        QPointF &ext = type == ScaleWindowExtEx ? dc.windowExt : dc.viewportExt;
        // Example: extent (1000,1000) scaled by 1/2 and 3/1 becomes (500,3000). A zero denominator
        // leaves the extent unchanged.
        if (xDenom != 0 && yDenom != 0)
            ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
        break;
    }
    case SetWorldTransform: dc.world = readXform(r); break;
    case ModifyWorldTransform: {
        const QTransform x = readXform(r);
        // Mode 1 resets to identity, 2 multiplies on the left, 3 on the right, and 4 replaces; any
        // other value leaves the world transform as it was.
        switch (r.u32()) {
        case 1: dc.world = QTransform(); break;
        case 2: dc.world = x * dc.world; break; // the new transform applies first
        case 3: dc.world = dc.world * x; break;
        case 4: dc.world = x; break;
        default: break;
        }
        break;
    }
    default: return false;
    }
    return true;
}

void EmfPlayer::select(quint32 index)
{
    // The top bit marks a stock object index.
    if (index & 0x80000000)
        m_canvas.selectStockObject(index);
    else
        m_canvas.selectObject(index);
}

std::optional<Brush> EmfPlayer::brushAt(quint32 index)
{
    // Works on a copy: a stock index builds its object from stockObject, and an empty or missing
    // slot gives no brush.
    const GdiObject object = (index & 0x80000000) ? stockObject(index)
        : m_canvas.object(index)                  ? *m_canvas.object(index)
                                                  : GdiObject{};
    if (const auto *brush = std::get_if<Brush>(&object))
        return *brush;
    return std::nullopt;
}

bool EmfPlayer::objects(quint32 type, Reader &r)
{
    switch (type) {
    case SelectObject:
    case SelectPalette: select(r.u32()); break;
    case DeleteObject: {
        const quint32 index = r.u32();
        // Deleting a stock object does nothing.
        if (!(index & 0x80000000))
            m_canvas.deleteObject(index);
        break;
    }
    case CreatePen: createPen(r, false); break;
    case ExtCreatePen: createPen(r, true); break;
    case CreateBrushIndirect: createBrush(r); break;
    case CreateMonoBrush:
    case CreateDibPatternBrushPt: createPatternBrush(r); break;
    case ExtCreateFontIndirectW: createFont(r); break;
    case CreatePalette:
    case SetPaletteEntries:
    case ResizePalette: palette(type, r); break;
    default: return false;
    }
    return true;
}

void EmfPlayer::createPen(Reader &r, bool extended)
{
    const quint32 index = r.u32();
    Pen pen;
    if (extended) {
        r.skip(16); // the pattern bitmap of hatched pens: drawn in the pen colour
        const quint32 style = r.u32();
        pen.width = r.u32();
        const quint32 brushStyle = r.u32();
        pen.color = r.u32();
        pen.style = int(style & 0xFFFF);
        // Type bits of zero in 0xF0000 mark a cosmetic pen.
        pen.cosmetic = (style & 0xF0000) == 0;
        pen.styledWhenWide = true;
        // A pen whose brush style is null draws nothing.
        if (brushStyle == gdi::BsNull)
            pen.style = gdi::PsNull;
    } else {
        pen.style = int(r.u32());
        // A negative width counts as its size; the next field, the unused y of the width, is
        // skipped.
        pen.width = std::abs(double(r.i32()));
        r.i32();
        pen.color = r.u32();
    }
    // A truncated record stores nothing, and run then refuses the file.
    if (r.ok())
        m_canvas.storeObject(index, pen);
}

void EmfPlayer::createBrush(Reader &r)
{
    const quint32 index = r.u32();
    Brush brush;
    brush.style = int(r.u32());
    brush.color = r.u32();
    brush.hatch = int(r.u32());
    // Any style other than null or hatched becomes solid, so this record never yields a pattern
    // brush.
    if (brush.style != gdi::BsNull && brush.style != gdi::BsHatched)
        brush.style = gdi::BsSolid;
    if (r.ok())
        m_canvas.storeObject(index, brush);
}

void EmfPlayer::createPatternBrush(Reader &r)
{
    const quint32 index = r.u32();
    const quint32 usage = r.u32();
    const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    if (!r.ok())
        return;
    Brush brush{gdi::BsDibPatternPt, 0, 0, {}};
    // The offsets count from the start of the record, so the whole record is passed instead of r.
    // Without a decodable image the brush keeps the pattern style with an empty pattern.
    if (const QImage *image = bitmap(m_record, usage, offBmi, cbBmi, offBits, cbBits, false))
        brush.pattern = *image;
    m_canvas.storeObject(index, brush);
}

void EmfPlayer::createFont(Reader &r)
{
    const quint32 index = r.u32();
    Font font;
    font.height = r.i32();
    font.width = r.i32();
    font.escapement = r.i32();
    r.i32(); // orientation
    font.weight = r.i32();
    font.italic = r.u8();
    font.underline = r.u8();
    font.strikeOut = r.u8();
    font.charSet = r.u8();
    r.skip(3);
    font.pitchAndFamily = r.u8();
    if (!r.ok())
        return;
    // The face name is up to 32 UTF-16 units and stops at a NUL or at the end of the record.
    for (int i = 0; i < 32 && r.remaining() >= 2; ++i) {
        const QChar c(r.u16());
        if (c.isNull())
            break;
        font.face.append(c);
    }
    // Keeps the angle within one turn and keeps its sign; for example -4000 becomes -400.
    font.escapement %= 3600;
    m_canvas.storeObject(index, font);
}

void EmfPlayer::palette(quint32 type, Reader &r)
{
    const quint32 index = r.u32();
    if (type == ResizePalette) {
        const quint32 count = r.u32();
        GdiObject *object = m_canvas.object(index);
        auto *palette = object ? std::get_if<Palette>(object) : nullptr;
        // Only an existing palette is resized, to at most 65536 entries, and the new entries are
        // black.
        if (palette && count <= 65536)
            palette->colors.resize(count, qRgb(0, 0, 0));
        return;
    }
    quint32 start = 0, count = 0;
    if (type == CreatePalette) {
        r.u16(); // version
        count = r.u16();
    } else {
        start = r.u32();
        count = r.u32();
    }
    // Every entry takes 4 bytes (red, green, blue, flags), so the whole list is checked before the
    // loop.
    if (!r.has(qint64(count) * 4))
        return r.fail();
    Palette entries;
    for (quint32 i = 0; i < count; ++i) {
        const quint8 red = r.u8(), green = r.u8(), blue = r.u8();
        r.u8();
        entries.colors.append(qRgb(red, green, blue));
    }
    if (type == CreatePalette)
        return m_canvas.storeObject(index, entries);
    GdiObject *object = m_canvas.object(index);
    auto *palette = object ? std::get_if<Palette>(object) : nullptr;
    // Only existing entries are overwritten; entries past the palette's current size are dropped
    // and the palette does not grow.
    for (quint32 i = 0; palette && i < count && start + i < quint32(palette->colors.size()); ++i)
        palette->colors[start + i] = entries.colors[i];
}

namespace {

// Walks the record headers: each size must be at least 8 and fit within the bytes left, so every
// step moves forward. Indexing stops after the EOF record, and the record count is capped at
// MaxRecords.
bool indexRecords(Reader &r, Picture &p, quint32 declaredBytes, QString &error)
{
    bool sawEof = false;
    while (r.remaining() > 0 && !sawEof) {
        const qsizetype at = r.pos();
        const quint32 type = r.u32();
        const quint32 size = r.u32();
        if (!r.ok() || size < 8 || size > r.size() - at) {
            error = QStringLiteral("record %1 has an impossible size").arg(p.records.size());
            return false;
        }
        if (qsizetype(p.records.size()) >= MaxRecords) {
            error = QStringLiteral("the metafile has too many records");
            return false;
        }
        p.records.push_back({quint32(at), size, type});
        sawEof = type == Eof;
        r.seek(at + size);
    }
    // A missing EOF record is accepted only when the header does not declare more bytes than are
    // present. Example: 5000 declared over 4000 present, with no EOF, is refused.
    if (!sawEof && declaredBytes > quint32(p.bytes.size())) {
        error = QStringLiteral("the metafile ends early");
        return false;
    }
    return true;
}

// The frame gives the size; a writer that left it empty still has the
// bounds of what it drew, in device units.
void settleFrame(Picture &p, const QRectF &frame, const QRectF &bounds)
{
    if (frame.width() > 0 && frame.height() > 0) {
        // The frame is in hundredths of a millimetre. Example: width 2540 becomes 25.4 mm, which
        // is 96 device units at 96/25.4 per mm.
        const QRectF mm(frame.left() / 100, frame.top() / 100, frame.width() / 100, frame.height() / 100);
        p.frame = QRectF(mm.left() * p.units.perMmX, mm.top() * p.units.perMmY, mm.width() * p.units.perMmX,
                         mm.height() * p.units.perMmY);
    } else if (bounds.width() >= 0 && bounds.height() >= 0) {
        // The bounds are inclusive, so a rectangle from 0 to 99 covers 100 units. Inverted bounds
        // leave the frame as it was.
        p.frame = bounds.adjusted(0, 0, 1, 1);
    }
    const double pxX = 96 / 25.4 / p.units.perMmX, pxY = 96 / 25.4 / p.units.perMmY;
    // The natural size is in 96-per-inch pixels, clamped to between 1 and 2^20 on each side.
    p.naturalSize = QSize(int(std::clamp<qint64>(wholeNumber(p.frame.width() * pxX), 1, 1 << 20)),
                          int(std::clamp<qint64>(wholeNumber(p.frame.height() * pxY), 1, 1 << 20)));
}

} // namespace

bool parseEmf(Picture &p, QString &error)
{
    Reader r(reinterpret_cast<const uchar *>(p.bytes.constData()), p.bytes.size());
    r.u32();
    const quint32 headerSize = r.u32();
    const QRectF bounds = readRectL(r);
    const QRectF frame = readRectL(r); // hundredths of a millimetre
    const quint32 signature = r.u32();
    r.skip(4);
    const quint32 declaredBytes = r.u32();
    r.skip(4);
    const quint16 handles = r.u16();
    r.skip(14);
    const QPointF device = readPointL(r);
    const QPointF millimetres = readPointL(r);
    if (!r.ok() || signature != EmfSignature || headerSize < HeaderBytes || headerSize > quint32(p.bytes.size())) {
        error = QStringLiteral("the enhanced metafile header is damaged");
        return false;
    }
    p.headerEnd = headerSize;
    r.seek(headerSize);
    if (!indexRecords(r, p, declaredBytes, error))
        return false;
    // Each object needs a record to create it, so a table larger than the record count plus one is
    // refused before it is allocated.
    if (handles > p.records.size() + 1) {
        error = QStringLiteral("the object table is larger than the file can fill");
        return false;
    }
    p.objectSlots = handles;
    // The device's own units per millimetre replace the defaults only when all four sizes are
    // positive.
    if (device.x() > 0 && device.y() > 0 && millimetres.x() > 0 && millimetres.y() > 0) {
        p.units.perMmX = device.x() / millimetres.x();
        p.units.perMmY = device.y() / millimetres.y();
    }
    settleFrame(p, frame, bounds);

    // A dry run with no painter plays every record once, so a file is refused at parse time for
    // anything play would reject.
    Canvas check(nullptr, p.units, p.objectSlots);
    check.dc() = p.initial;
    if (!EmfPlayer(p, &p, check).run()) {
        error = check.error();
        return false;
    }
    return true;
}

// Any refusal during play stays in the canvas, since the result of run is not used here.
void playEmf(const Picture &picture, Canvas &canvas) { EmfPlayer(picture, nullptr, canvas).run(); }

} // namespace tervolo::metafile
