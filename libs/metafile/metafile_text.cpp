// Text output: GDI fonts mapped onto QFont, placed by the text alignment and
// the character advances of the record.
#include "libs/metafile/metafile_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tervolo::metafile {
namespace {

// Glyphs are rendered at (about) their size on the output, never larger
// than this; bigger text is scaled up from it.
constexpr int MaxGlyphPixels = 4096;

QFont makeFont(const Font &f, int pixelSize)
{
    QFont font;
    if (!f.face.isEmpty())
        font.setFamily(f.face);
    switch (f.pitchAndFamily & 0xF0) {
    case 0x10: font.setStyleHint(QFont::Serif); break;
    case 0x30: font.setStyleHint(QFont::TypeWriter); break;
    case 0x40: font.setStyleHint(QFont::Cursive); break;
    case 0x50: font.setStyleHint(QFont::Decorative); break;
    default: font.setStyleHint(QFont::SansSerif); break;
    }
    if ((f.pitchAndFamily & 3) == 1)
        font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    if (f.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

// The text frame: logical units of the text (x along the baseline, y down)
// to the output. Text stays upright when the mapping flips an axis.
QTransform textFrame(const DcState &dc, const DeviceUnits &units, const QPointF &origin,
                     const QTransform &deviceToOutput)
{
    DcState page = dc;
    page.world = QTransform();
    const QTransform p = page.logicalToDevice(units);
    const QTransform scale = QTransform::fromScale(std::abs(p.m11()), std::abs(p.m22()));
    const QTransform world(dc.world.m11(), dc.world.m12(), dc.world.m21(), dc.world.m22(), 0, 0);
    const QTransform linear = world * scale;
    const QPointF at = dc.logicalToDevice(units).map(origin);
    QTransform frame = QTransform().rotate(-dc.font.escapement / 10.0)
        * QTransform(linear.m11(), linear.m12(), linear.m21(), linear.m22(), at.x(), at.y());
    return frame * deviceToOutput;
}

double axisLength(const QTransform &t, const QPointF &axis)
{
    const QPointF v = t.map(axis) - t.map(QPointF(0, 0));
    return std::hypot(v.x(), v.y());
}

struct Layout {
    QFont font;
    QTransform glyphToOutput; // glyph units to output units
    double glyphScale = 1;    // logical units per glyph unit
    QList<double> positions;  // glyph units, one per character
    double width = 0;         // glyph units
    double logicalWidth = 0;
    double ascent = 0;
    double descent = 0;
    QPointF origin; // where the baseline starts, glyph units
};

// Em height in logical units: negative heights give it, positive ones give
// the cell height, 0 asks for the default (12 pixels).
double emHeight(const Font &f, const QTransform &frame)
{
    if (f.height < 0)
        return -double(f.height);
    if (f.height > 0) {
        const QFontMetricsF m(makeFont(f, 100));
        const double cell = m.ascent() + m.descent();
        return cell > 0 ? double(f.height) * 100 / cell : double(f.height);
    }
    const double scale = axisLength(frame, QPointF(0, 1));
    return scale > 0 ? 12 / scale : 12;
}

std::optional<Layout> layOut(const TextRun &run, const DcState &dc, const QTransform &frame)
{
    const double em = emHeight(dc.font, frame);
    const double outputEm = em * axisLength(frame, QPointF(0, 1));
    if (!(outputEm > 0.05) || !std::isfinite(outputEm) || outputEm > 1e7)
        return std::nullopt;
    const int pixels = int(std::clamp(std::round(outputEm), 1.0, double(MaxGlyphPixels)));
    Layout l;
    l.font = makeFont(dc.font, pixels);
    l.glyphScale = em / pixels;
    const QFontMetricsF metrics(l.font);
    l.ascent = metrics.ascent();
    l.descent = metrics.descent();
    double stretch = 1;
    if (dc.font.width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::abs(double(dc.font.width)) / l.glyphScale / metrics.averageCharWidth();
    stretch = std::clamp(stretch, 0.01, 100.0);
    const double extra = dc.charExtra / l.glyphScale;
    double x = 0;
    for (qsizetype i = 0; i < run.text.size(); ++i) {
        l.positions.append(x);
        x += i < run.advances.size() ? run.advances[i] / l.glyphScale / stretch
                                     : metrics.horizontalAdvance(run.text.at(i)) + extra;
    }
    l.width = x;
    const int align = dc.textAlign;
    double ox = 0, oy = l.ascent; // top alignment by default
    if ((align & gdi::TaCenter) == gdi::TaCenter)
        ox = -l.width / 2;
    else if (align & gdi::TaRight)
        ox = -l.width;
    if ((align & gdi::TaBaseline) == gdi::TaBaseline)
        oy = 0;
    else if (align & gdi::TaBottom)
        oy = -l.descent;
    l.origin = QPointF(ox, oy);
    l.glyphToOutput = QTransform::fromScale(l.glyphScale * stretch, l.glyphScale) * frame;
    l.logicalWidth = l.width * l.glyphScale * stretch;
    return l;
}

// Glyphs drawn at (nearly) the size they were rendered at, upright.
bool isPlainScale(const QTransform &t)
{
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    return std::abs(t.m11() / t.m22() - 1) < 0.01 && t.m22() > 0.5 && t.m22() < 2;
}

void drawGlyphs(QPainter &painter, const TextRun &run, const Layout &l)
{
    if (run.advances.isEmpty()) {
        painter.drawText(l.origin, run.text);
        return;
    }
    for (qsizetype i = 0; i < run.text.size(); ++i)
        painter.drawText(l.origin + QPointF(l.positions[i], 0), QString(run.text.at(i)));
}

QPainterPath outlines(const TextRun &run, const Layout &l)
{
    QPainterPath glyphs;
    if (run.advances.isEmpty()) {
        glyphs.addText(l.origin, l.font, run.text);
        return glyphs;
    }
    for (qsizetype i = 0; i < run.text.size(); ++i)
        glyphs.addText(l.origin + QPointF(l.positions[i], 0), l.font, QString(run.text.at(i)));
    return glyphs;
}

// The part of an outline (output units) that falls in `view`. A rasterizer
// walks every row that an outline's edges span, inside the picture or not,
// so a glyph millions of pixels high would cost seconds for the few pixels
// it shows. An outline that lies within the view grown by the view's own size
// on every side is left whole: cutting it would cost more than it saves.
QPainterPath partWithin(const QPainterPath &outline, const QRectF &view)
{
    const QRectF near = view.adjusted(-view.width(), -view.height(), view.width(), view.height());
    if (near.contains(outline.controlPointRect()))
        return outline;
    QPainterPath window;
    window.addRect(view.adjusted(-1, -1, 1, 1)); // the pixels the antialiased edge touches
    return outline.intersected(window);
}

} // namespace

void Canvas::text(const TextRun &given)
{
    TextRun run = given;
    const bool updateCp = m_dc.textAlign & gdi::TaUpdateCp;
    if (updateCp)
        run.reference = m_dc.position;
    const QTransform t = logicalToDevice();
    const bool opaqueBox = run.rect && (run.options & gdi::EtoOpaque);
    if (!isFinite(t) || (run.text.isEmpty() && !opaqueBox))
        return;
    if (m_pathOpen)
        addTextToPath(run);
    else if (m_painter)
        drawText(run, t);
    else {
        // A dry run measures no glyphs; the advances, where given, still
        // move the current position.
        note(QRectF(t.map(run.reference), QSizeF(0, 0)));
        double width = 0;
        for (double advance : run.advances)
            width += advance;
        advancePosition(run, width);
    }
}

void Canvas::advancePosition(const TextRun &run, double width)
{
    if (!(m_dc.textAlign & gdi::TaUpdateCp))
        return;
    if ((m_dc.textAlign & gdi::TaCenter) == gdi::TaCenter)
        return;
    const double dx = (m_dc.textAlign & gdi::TaRight) ? -width : width;
    m_dc.position = run.reference + QPointF(dx, 0);
}

void Canvas::addTextToPath(const TextRun &run)
{
    const QTransform frame = textFrame(m_dc, m_units, run.reference, QTransform());
    const std::optional<Layout> l = layOut(run, m_dc, frame);
    if (!l)
        return;
    m_path.addPath(partWithin(l->glyphToOutput.map(outlines(run, *l)), universe().boundingRect()));
    m_figureOpen = false;
    advancePosition(run, l->logicalWidth);
}

void Canvas::drawText(const TextRun &run, const QTransform &toDevice)
{
    const QTransform frame = textFrame(m_dc, m_units, run.reference, m_output);
    const std::optional<Layout> l = layOut(run, m_dc, frame);
    if (!prepare(toDevice, gdi::R2CopyPen))
        return;
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const bool clipped = run.rect && (run.options & gdi::EtoClipped);
    if (clipped) {
        m_painter->save();
        m_painter->setClipRect(run.rect->normalized(), Qt::IntersectClip);
    }
    if (run.rect && (run.options & gdi::EtoOpaque))
        m_painter->fillRect(run.rect->normalized(), color(m_dc.bkColor));
    if (l) {
        // Outlines go out in output units, cut to what can show.
        const QRectF view = visibleOutput();
        m_painter->resetTransform();
        if (m_dc.opaqueBackground) {
            QPainterPath box;
            box.addRect(QRectF(l->origin.x(), l->origin.y() - l->ascent, l->width, l->ascent + l->descent));
            m_painter->fillPath(partWithin(l->glyphToOutput.map(box), view), color(m_dc.bkColor));
        }
        m_painter->setFont(l->font);
        m_painter->setPen(color(m_dc.textColor));
        m_painter->setBackgroundMode(Qt::TransparentMode);
        if (isPlainScale(l->glyphToOutput)) {
            m_painter->setTransform(l->glyphToOutput);
            drawGlyphs(*m_painter, run, *l);
        } else {
            // Stretched, sheared or mirrored text, and text larger than
            // glyphs are rendered, goes out as outlines: the glyph cache does
            // not cope with every such transform.
            m_painter->setRenderHint(QPainter::Antialiasing);
            m_painter->fillPath(partWithin(l->glyphToOutput.map(outlines(run, *l)), view), color(m_dc.textColor));
        }
        advancePosition(run, l->logicalWidth);
    }
    if (clipped)
        m_painter->restore();
}

} // namespace tervolo::metafile
