/*
 * Replays GDI drawing state and operations onto a QPainter. When the canvas has no painter, it
 * only gathers the device-space bounds of what would be drawn. Points go from logical units to
 * device units through logicalToDevice, then to the output through m_output, which beginOutput
 * sets once to scale the device frame into the target under the painter's own transform. Drawing
 * state lives in m_dc, which is saved on a stack, and objects live in a slot table. While a path
 * is open, drawing goes into m_path in device units, and a later fill, stroke or clip call uses it
 * up.
 */
#include "libs/metafile/metafile_canvas.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace tervolo::metafile {
namespace {

// Dashing a longer outline than this (device pixels) is drawn solid: the
// dashes would be too many to draw in bounded time.
constexpr double MaxDashedLength = 200000;

// This is the geometric mean of the axis scales: scaling x by 4 and y by 1 gives sqrt(4) = 2,
// which makePen uses to judge a pen's width in device pixels.
double transformScale(const QTransform &t) { return std::sqrt(std::abs(t.determinant())); }

// Upper bound of the outline's length after the transform.
double outlineLength(const QPainterPath &path, const QTransform &t)
{
    double length = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = t.map(QPointF(path.elementAt(i)));
        // Move-to elements add no length, so the jumps between subpaths are not counted. Control
        // points count as corners, and the polygon through them is at least as long as the curve.
        if (!path.elementAt(i).isMoveTo())
            length += std::hypot(p.x() - last.x(), p.y() - last.y());
        last = p;
    }
    return length;
}

QList<qreal> dashes(int style, bool cosmetic)
{
    // Cosmetic pens dash in pixels, geometric ones in multiples of the width.
    switch (style) {
    // Qt scales a dash pattern by the pen width, so a geometric pen 4 units wide dashes 12 on and
    // 4 off. Cosmetic pens have width 0, which Qt draws one pixel wide, so their patterns are in
    // pixels.
    case gdi::PsDash: return cosmetic ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case gdi::PsDot: return cosmetic ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case gdi::PsDashDot: return cosmetic ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case gdi::PsDashDotDot: return cosmetic ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    // The alternate style dashes every other unit whether the pen is cosmetic or not.
    case gdi::PsAlternate: return {1, 1};
    default: return {};
    }
}

Qt::BrushStyle hatchStyle(int hatch)
{
    switch (hatch) {
    // Hatch values 0 to 4 map in order; 5 and any unknown value give the diagonal cross.
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

std::optional<QRectF> asRect(const QPainterPath &path)
{
    const int n = path.elementCount();
    // A rectangle outline has 4 elements, or 5 when it returns to the first corner; any other
    // count is treated as a general path.
    if (n != 5 && n != 4)
        return std::nullopt;
    const QRectF r = path.controlPointRect();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Every point must be a corner of the control-point box and no element may be a curve;
        // only then can applyClip use the cheaper rectangle clip in place of a path clip.
        if ((e.x != r.left() && e.x != r.right()) || (e.y != r.top() && e.y != r.bottom()))
            return std::nullopt;
        if (e.isCurveTo())
            return std::nullopt;
    }
    return r;
}

} // namespace

bool isFinite(const QTransform &t)
{
    const double values[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    for (double v : values) {
        // Every entry must be finite and at most 1e12 in magnitude, and the matrix must be
        // invertible, because paintDevicePath and makeBrush take its inverse.
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    }
    return t.isInvertible();
}

Canvas::Canvas(QPainter *painter, const DeviceUnits &units, qsizetype objectSlots)
    : m_painter(painter), m_units(units), m_objects(size_t(std::max<qsizetype>(objectSlots, 0)))
{
}

Canvas::~Canvas()
{
    // This restores the painter to the state beginOutput saved, so the painter's own clip,
    // transform and modes return when the canvas ends.
    if (m_outputBegun)
        m_painter->restore();
}

void Canvas::beginOutput(const QRectF &deviceFrame, const QRectF &target)
{
    // Only the first call takes effect. Without a painter nothing is set up, and prepare refuses
    // to draw because output never began.
    if (!m_painter || m_outputBegun)
        return;
    m_outputBegun = true;
    m_frame = deviceFrame;
    m_painter->save();
    m_painterTransform = m_painter->transform();
    // The target, intersected with any clip the painter already has, is the outermost clip; it
    // stays in the painter's coordinates and applyClip reapplies it under m_painterTransform.
    m_baseClip.addRect(target);
    if (m_painter->hasClipping())
        m_baseClip = m_painter->clipPath().intersected(m_baseClip);
    // Example: a frame at 0,0 of 1000 × 500 placed into a target at 10,10 of 200 × 100 gives sx =
    // sy = 0.2 and an offset of 10, so device point (500, 250) lands at (110, 60). The 1e-9 floor
    // keeps an empty frame from dividing by zero.
    const double sx = target.width() / std::max(deviceFrame.width(), 1e-9);
    const double sy = target.height() / std::max(deviceFrame.height(), 1e-9);
    m_output = QTransform(sx, 0, 0, sy, target.left() - deviceFrame.left() * sx, target.top() - deviceFrame.top() * sy)
        * m_painterTransform;
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
    // When the paint engine lacks raster operations, blits are approximated or skipped, and pen
    // ROP2 modes draw as a plain copy.
    m_rasterOps = m_painter->paintEngine() && m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_clipDirty = true;
}

void Canvas::refuse(const QString &reason)
{
    // Only the first reason is kept; later refusals do not replace it.
    if (m_error.isEmpty())
        m_error = reason;
}

// ---- objects ----

qsizetype Canvas::lowestFreeSlot()
{
    // The free slots below the table's end wait in a heap, so that creating
    // an object costs no scan of the table.
    if (!m_freeSlotsKnown) {
        // The heap is filled on the first request by scanning the table once; after that,
        // deleteObject keeps it current.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (std::holds_alternative<std::monostate>(m_objects[i]))
                m_freeSlots.push(quint32(i));
        }
        m_freeSlotsKnown = true;
    }
    if (!m_freeSlots.empty()) {
        const quint32 slot = m_freeSlots.top();
        m_freeSlots.pop();
        return slot;
    }
    // With no free slot, the table grows by one, so this function always returns a slot.
    m_objects.emplace_back();
    return qsizetype(m_objects.size() - 1);
}

void Canvas::storeObject(quint32 index, GdiObject object)
{
    // Indices past the end are refused rather than grown into.
    if (index >= m_objects.size())
        return refuse(QStringLiteral("object index %1 is outside the object table").arg(index));
    m_objects[index] = std::move(object);
}

GdiObject *Canvas::object(quint32 index) { return index < m_objects.size() ? &m_objects[index] : nullptr; }

void Canvas::selectObject(quint32 index)
{
    const GdiObject *selected = object(index);
    if (!selected)
        return refuse(QStringLiteral("object index %1 is outside the object table").arg(index));
    selectValue(*selected);
}

void Canvas::selectStockObject(quint32 index) { selectValue(stockObject(index)); }

void Canvas::selectValue(const GdiObject &object)
{
    // Selecting an empty slot, like a failed selection in GDI, changes nothing.
    if (const auto *pen = std::get_if<Pen>(&object))
        m_dc.pen = *pen;
    else if (const auto *brush = std::get_if<Brush>(&object))
        m_dc.brush = *brush;
    else if (const auto *font = std::get_if<Font>(&object))
        m_dc.font = *font;
    else if (const auto *palette = std::get_if<Palette>(&object)) {
        m_dc.palette = *palette;
        // A palette with no colours counts as no palette.
        m_dc.hasPalette = !palette->colors.isEmpty();
    } else if (const auto *region = std::get_if<Region>(&object)) {
        // A region replaces the whole clip, mapped to device units with the current mapping.
        combineClip(logicalToDevice().map(region->path), gdi::RgnCopy);
    }
}

void Canvas::deleteObject(quint32 index)
{
    if (index >= m_objects.size())
        return refuse(QStringLiteral("object index %1 is outside the object table").arg(index));
    // Only an occupied slot is pushed, so deleting the same slot twice does not put it in the heap
    // twice. Before the heap is built, nothing is pushed, because the first build scans the table.
    if (m_freeSlotsKnown && !std::holds_alternative<std::monostate>(m_objects[index]))
        m_freeSlots.push(index);
    m_objects[index] = std::monostate{};
}

// ---- device context stack ----

void Canvas::saveDc()
{
    // MaxSavedStates caps the stack, and a deeper save is refused.
    if (m_saved.size() >= size_t(MaxSavedStates))
        return refuse(QStringLiteral("the drawing state is saved too deep"));
    m_saved.push_back(m_dc);
}

void Canvas::restoreDc(int which)
{
    // Negative: that many states back; positive: the state with that number.
    const qint64 depth = qint64(m_saved.size());
    // Example: with 3 saved states, -1 restores index 2 (the latest) and 2 restores index 1. The
    // stack is then cut at that index, so the restored state and every later one are removed. A
    // value of 0 or one out of range does nothing.
    const qint64 target = which < 0 ? depth + which : qint64(which) - 1;
    if (which == 0 || target < 0 || target >= depth)
        return;
    m_dc = m_saved[size_t(target)];
    m_saved.resize(size_t(target));
    // The restored state may carry a different clip, so the clip is reapplied at the next draw.
    m_clipDirty = true;
}

// ---- lines and shapes ----

void Canvas::moveTo(const QPointF &p)
{
    m_dc.position = p;
    // Inside an open path, the move starts a new subpath in device units, and the lines that
    // follow join onto it.
    if (m_pathOpen) {
        const QTransform t = logicalToDevice();
        if (isFinite(t))
            m_path.moveTo(t.map(p));
        m_figureOpen = true;
    }
}

void Canvas::lineTo(const QPointF &p)
{
    // The segment runs from the current position, and continueFigure then advances that position
    // to p.
    QPainterPath piece(m_dc.position);
    piece.lineTo(p);
    continueFigure(piece);
}

void Canvas::continueFigure(const QPainterPath &piece)
{
    // The position advances before any check, so it follows the figure even when nothing can be
    // drawn.
    if (piece.elementCount() > 0)
        m_dc.position = piece.currentPosition();
    // Outside a path, the piece is only stroked, never filled.
    if (!m_pathOpen)
        return paint(piece, false, true);
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    const QPainterPath mapped = t.map(piece);
    // While a figure is open, each piece joins the last subpath, so lines, arcs and curves drawn
    // in a row form one figure; otherwise the piece starts a new subpath.
    if (m_figureOpen && m_path.elementCount() > 0)
        m_path.connectPath(mapped);
    else
        m_path.addPath(mapped);
    m_figureOpen = true;
}

void Canvas::strokeOnly(const QPainterPath &path) { paint(path, false, true); }

void Canvas::fillAndStroke(const QPainterPath &path) { paint(path, true, true); }

void Canvas::fillOnly(const QPainterPath &path, const Brush &brush)
{
    const QTransform t = logicalToDevice();
    if (isFinite(t))
        paintWith(path, t, true, false, brush);
}

void Canvas::fillGradient(const QPainterPath &path, const QBrush &brush)
{
    const QTransform t = logicalToDevice();
    if (!isFinite(t) || m_pathOpen)
        return;
    if (!m_painter)
        return note(t.map(path).controlPointRect());
    if (prepare(t, m_dc.rop2))
        m_painter->fillPath(path, brush);
}

void Canvas::setPixel(const QPointF &p, quint32 colorRef)
{
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    const QPointF device = t.map(p);
    // note only acts without a painter; with a painter it returns at once, and the drawing
    // follows.
    note(QRectF(device, QSizeF(0, 0)));
    if (!prepare(QTransform(), gdi::R2CopyPen))
        return;
    // One pixel of the output, whatever the zoom.
    m_painter->resetTransform();
    m_painter->fillRect(QRectF(m_output.map(device), QSizeF(1, 1)), color(colorRef));
}

void Canvas::paint(const QPainterPath &logical, bool fill, bool stroke)
{
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    if (m_pathOpen) {
        // Inside a path, a whole shape becomes its own subpath and ends the open figure, so the
        // next line starts afresh.
        m_path.addPath(t.map(logical));
        m_figureOpen = false;
        return;
    }
    paintWith(logical, t, fill, stroke, m_dc.brush);
}

void Canvas::paintWith(const QPainterPath &logical, const QTransform &toDevice, bool fill, bool stroke,
                       const Brush &brush)
{
    if (!m_painter)
        return note(toDevice.map(logical).controlPointRect());
    if (!prepare(toDevice, m_dc.rop2))
        return;
    const QTransform full = m_painter->transform();
    QPainterPath path = logical;
    // The DC's fill mode chooses between winding and odd-even filling for both fill and stroke.
    path.setFillRule(m_dc.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    // The fill comes first, so the outline lies on top of it.
    if (fill && brush.style != gdi::BsNull)
        m_painter->fillPath(path, makeBrush(brush, full));
    // The low four bits of the style hold the line style, and the higher bits hold the cap and
    // join that makePen reads.
    if (stroke && (m_dc.pen.style & 0xF) != gdi::PsNull)
        m_painter->strokePath(path, makePen(full, path));
}

void Canvas::paintDevicePath(const QPainterPath &device, bool fill, bool stroke)
{
    // GDI strokes a path with the pen of the current mapping, so the outline
    // goes back to logical units first.
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    // The device path is mapped back by the inverse, and paintWith maps it forward again, so pen
    // width and dashes are measured in the current logical units.
    paintWith(t.inverted().map(device), t, fill, stroke, m_dc.brush);
}

void Canvas::note(const QRectF &deviceRect)
{
    if (m_painter)
        return;
    // Rectangles with non-finite edges are dropped; the first finite one starts the bounds, and
    // later ones grow them to the union.
    const QRectF r = deviceRect.normalized();
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) || !std::isfinite(r.bottom()))
        return;
    if (!m_hasBounds) {
        m_bounds = r;
        m_hasBounds = true;
        return;
    }
    m_bounds = QRectF(QPointF(std::min(m_bounds.left(), r.left()), std::min(m_bounds.top(), r.top())),
                      QPointF(std::max(m_bounds.right(), r.right()), std::max(m_bounds.bottom(), r.bottom())));
}

// Sets clip, transform and composition for one drawing operation; false
// when nothing is to be drawn.
bool Canvas::prepare(const QTransform &toDevice, int rop2)
{
    // Nothing is drawn with no painter, before beginOutput, or for R2Nop.
    if (!m_painter || !m_outputBegun || rop2 == gdi::R2Nop)
        return false;
    applyClip();
    // The clip goes first because applyClip changes the painter's transform, and the transform is
    // set again here afterwards.
    m_painter->setTransform(toDevice * m_output);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Without raster operation support, every ROP2 draws as a plain copy.
    if (m_rasterOps) {
        switch (rop2) {
        case gdi::R2XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
        case gdi::R2MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
        case gdi::R2MergePen: mode = QPainter::RasterOp_SourceOrDestination; break;
        case gdi::R2Not: mode = QPainter::RasterOp_NotDestination; break;
        default: break;
        }
    }
    m_painter->setCompositionMode(mode);
    // With an opaque background, Qt fills the gaps of dashed pens and hatched brushes with the
    // background colour.
    m_painter->setBackgroundMode(m_dc.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(color(m_dc.bkColor));
    return true;
}

QPen Canvas::makePen(const QTransform &full, const QPainterPath &logical) const
{
    const Pen &p = m_dc.pen;
    const int style = p.style & 0xF;
    QColor c = color(p.color);
    // R2Black and R2White override the pen colour, as makeBrush does for brushes.
    if (m_dc.rop2 == gdi::R2Black)
        c = Qt::black;
    else if (m_dc.rop2 == gdi::R2White)
        c = Qt::white;
    const double devicePixels = p.width * transformScale(full);
    // Example: a pen 1 unit wide under a 0.25 scale would be 0.25 pixels, so it becomes cosmetic
    // (width 0) and Qt draws it one pixel wide, keeping thin lines visible.
    const bool cosmetic = p.cosmetic || devicePixels < 1;
    QPen pen(c, cosmetic ? 0.0 : p.width);
    // Bits 0x0F00 choose the cap and bits 0xF000 the join; round is the default for both.
    switch (p.style & 0xF00) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (p.style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    // Old-style pens wider than one unit are always solid.
    const bool solidAnyway = !p.styledWhenWide && p.width > 1;
    const QList<qreal> pattern = dashes(style, cosmetic);
    // Dashes get flat caps so that each dash ends where the pattern says it should.
    if (!pattern.isEmpty() && !solidAnyway && outlineLength(logical, full) < MaxDashedLength) {
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QBrush Canvas::makeBrush(const Brush &b, const QTransform &full) const
{
    QColor c = color(b.color);
    if (m_dc.rop2 == gdi::R2Black)
        return QBrush(Qt::black);
    if (m_dc.rop2 == gdi::R2White)
        return QBrush(Qt::white);
    switch (b.style) {
    case gdi::BsHatched: return QBrush(c, hatchStyle(b.hatch));
    case gdi::BsPattern:
    case gdi::BsDibPattern:
    case gdi::BsDibPatternPt: {
        if (b.pattern.isNull())
            return QBrush(c);
        // Patterns keep their size in pixels, whatever the zoom, as in GDI.
        QBrush brush(b.pattern);
        // The painter applies its transform to the brush as well, and this inverse cancels it.
        brush.setTransform(full.inverted());
        return brush;
    }
    default: return QBrush(c);
    }
}

// ---- paths ----

void Canvas::beginPath()
{
    // Beginning a path drops any earlier path that was never used.
    m_path = QPainterPath();
    m_pathOpen = true;
    m_figureOpen = false;
}

// The path is kept, so the fill, stroke or clip call that follows can use it.
void Canvas::endPath() { m_pathOpen = false; }

void Canvas::abortPath()
{
    m_path = QPainterPath();
    m_pathOpen = false;
}

void Canvas::closeFigure()
{
    if (m_pathOpen && m_path.elementCount() > 0) {
        // Closing also ends the figure, so the next line starts a new subpath.
        m_path.closeSubpath();
        m_figureOpen = false;
    }
}

void Canvas::fillPath()
{
    paintDevicePath(m_path, true, false);
    // Each consumer clears the path afterwards, so a second fill needs a new path.
    abortPath();
}

void Canvas::strokePath()
{
    paintDevicePath(m_path, false, true);
    abortPath();
}

void Canvas::strokeAndFillPath()
{
    paintDevicePath(m_path, true, true);
    abortPath();
}

void Canvas::selectClipPath(int mode)
{
    // m_path is already in device units, which is what combineClip expects.
    QPainterPath path = m_path;
    path.setFillRule(m_dc.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(path, mode);
    abortPath();
}

// ---- clipping ----

QPainterPath Canvas::universe() const
{
    QPainterPath all;
    // When a combine needs a current region and there is no clip, this rectangle stands in for it.
    // Example: a frame at 0,0 of 100 × 50 gives -200,-100 to 300,150, five times the frame on each
    // axis.
    all.addRect(
        m_frame.adjusted(-2 * m_frame.width(), -2 * m_frame.height(), 2 * m_frame.width(), 2 * m_frame.height()));
    return all;
}

QRectF Canvas::visibleOutput() const
{
    // The base clip is in the painter's coordinates, so it is mapped to output pixels and then
    // limited to the device's size.
    QRectF view = m_painterTransform.mapRect(m_baseClip.boundingRect());
    if (const QPaintDevice *device = m_painter ? m_painter->device() : nullptr)
        view &= QRectF(0, 0, device->width(), device->height());
    return view;
}

void Canvas::intersectClipRect(const QRectF &logical)
{
    QPainterPath rect;
    // Normalizing makes reversed corners give the same rectangle.
    rect.addRect(logical.normalized());
    const QTransform t = logicalToDevice();
    if (isFinite(t))
        combineClip(t.map(rect), gdi::RgnAnd);
}

void Canvas::excludeClipRect(const QRectF &logical)
{
    QPainterPath rect;
    rect.addRect(logical.normalized());
    const QTransform t = logicalToDevice();
    if (isFinite(t))
        combineClip(t.map(rect), gdi::RgnDiff);
}

void Canvas::combineClip(const QPainterPath &given, int mode)
{
    // Combining outlines costs more than linear time in their size: past
    // this many elements, or once the file has spent its budget on such
    // work, each side takes part by its bounding box.
    constexpr int MaxCombinedElements = 4000;
    constexpr qint64 ClipWorkBudget = 2'000'000;
    const auto bounded = [this](const QPainterPath &path) {
        // Every path that passes through here is counted, even one that is then replaced by its
        // box, so once the budget is spent every later combine uses boxes.
        m_clipWork += path.elementCount();
        if (path.elementCount() <= MaxCombinedElements && m_clipWork <= ClipWorkBudget)
            return path;
        QPainterPath box;
        box.addRect(path.boundingRect());
        return box;
    };
    if (mode == gdi::RgnCopy) {
        // A copy takes the path as it is, with no size limit, and costs nothing against the
        // budget.
        m_dc.clip = given;
        m_clipDirty = true;
        return;
    }
    const QPainterPath device = bounded(given);
    // With no clip yet, the universe stands in, so RgnDiff then clips to everything except the
    // given shape.
    const QPainterPath current = bounded(m_dc.clip.value_or(universe()));
    switch (mode) {
    case gdi::RgnAnd: m_dc.clip = current.intersected(device); break;
    case gdi::RgnOr: m_dc.clip = current.united(device); break;
    // XOR is built as the union of the two differences.
    case gdi::RgnXor: m_dc.clip = current.subtracted(device).united(device.subtracted(current)); break;
    case gdi::RgnDiff: m_dc.clip = current.subtracted(device); break;
    // An unknown mode leaves the clip as it was.
    default: return;
    }
    m_clipDirty = true;
}

void Canvas::resetClip()
{
    m_dc.clip.reset();
    m_clipDirty = true;
}

void Canvas::offsetClip(const QPointF &logical)
{
    if (!m_dc.clip)
        return;
    const QTransform t = logicalToDevice();
    if (!isFinite(t))
        return;
    // Taking the offset as a difference of two mapped points cancels the mapping's translation, so
    // only its scale and orientation apply; under a scale of 2, an offset of (3, 4) becomes (6,
    // 8).
    const QPointF delta = t.map(logical) - t.map(QPointF(0, 0));
    m_dc.clip = m_dc.clip->translated(delta);
    m_clipDirty = true;
}

void Canvas::setMetaRegion()
{
    // The current clip, together with any earlier meta clip, becomes the new meta clip and the
    // plain clip resets, so later clips are combined inside it.
    m_dc.metaClip = effectiveClip();
    m_dc.clip.reset();
    m_clipDirty = true;
}

std::optional<QPainterPath> Canvas::effectiveClip() const
{
    if (m_dc.clip && m_dc.metaClip)
        return m_dc.clip->intersected(*m_dc.metaClip);
    // With neither clip set, the result is empty, and applyClip then uses the base clip alone.
    return m_dc.clip ? m_dc.clip : m_dc.metaClip;
}

void Canvas::applyClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    // The base clip is set under the painter's own transform, and the DC clip is then intersected
    // under m_output, because setClipPath reads the current transform.
    m_painter->setTransform(m_painterTransform);
    if (const auto rect = asRect(m_baseClip))
        m_painter->setClipRect(*rect);
    else
        m_painter->setClipPath(m_baseClip);
    const std::optional<QPainterPath> clip = effectiveClip();
    if (!clip)
        return;
    m_painter->setTransform(m_output);
    if (const auto rect = asRect(*clip))
        m_painter->setClipRect(*rect, Qt::IntersectClip);
    else
        m_painter->setClipPath(*clip, Qt::IntersectClip);
}

} // namespace tervolo::metafile
