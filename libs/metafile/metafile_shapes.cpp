/*
 * Builds the QPainterPath geometry that the metafile players draw: elliptical arcs, chords and
 * pies between two ray points, angle arcs that continue from a position, boxes, rounded boxes,
 * polylines, multi-polygons and Bézier chains. Each function is standalone and returns a new path.
 * Every function that takes a box normalizes it first, so swapped corners give the same shape.
 */
#include "libs/metafile/metafile_shapes.h"

#include <cmath>

namespace tervolo::metafile {
namespace {

// Angle (degrees, counterclockwise on a y-down surface) of the ellipse point
// on the ray from the centre through p.
double ellipseAngle(const QRectF &r, const QPointF &p)
{
    const QPointF c = r.center();
    // Dividing by the semi-axes puts the point on the ellipse's unit circle, so the angle is the
    // parametric one that QPainterPath::arcTo and arcMoveTo expect rather than the raw geometric
    // angle.
    const double dx = (p.x() - c.x()) / (r.width() / 2);
    const double dy = (p.y() - c.y()) / (r.height() / 2);
    // A point at the very centre has no direction and is given angle 0.
    if (dx == 0 && dy == 0)
        return 0;
    // The y offset is negated because the surface's y axis points down while the angle counts
    // counterclockwise.
    return std::atan2(-dy, dx) * 180 / M_PI;
}

} // namespace

QPainterPath arcPath(const QRectF &box, const QPointF &start, const QPointF &end, bool clockwise, ArcShape shape)
{
    const QRectF r = box.normalized();
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    const double a0 = ellipseAngle(r, start);
    // fmod keeps the sign of the difference, and the branches below force it to the arc's
    // direction. For example, a start at 90 and an end at 0 give -90 when clockwise and 270 when
    // counterclockwise, and equal angles give a full turn either way.
    double sweep = std::fmod(ellipseAngle(r, end) - a0, 360.0);
    if (clockwise) {
        if (sweep >= 0)
            sweep -= 360;
    } else if (sweep <= 0) {
        sweep += 360;
    }
    if (shape == ArcShape::Pie)
        path.moveTo(r.center());
    else
        path.arcMoveTo(r, a0);
    path.arcTo(r, a0, sweep);
    if (shape != ArcShape::Arc)
        path.closeSubpath();
    return path;
}

QPainterPath angleArcPath(const QPointF &from, const QPointF &centre, double radius, double startDegrees,
                          double sweepDegrees)
{
    QPainterPath path(from);
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // On bad input the returned path still holds `from`, so a caller continuing a figure keeps its
    // current position.
    if (!(radius > 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return path;
    // More than a few turns draws nothing new.
    const double sweep = std::clamp(sweepDegrees, -720.0, 720.0);
    QPainterPath arc;
    // A scratch path finds the arc's starting point without adding a stray move to the result.
    arc.arcMoveTo(r, startDegrees);
    path.lineTo(arc.currentPosition());
    path.arcTo(r, startDegrees, sweep);
    return path;
}

QPainterPath rectanglePath(const QRectF &box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    return path;
}

QPainterPath ellipsePath(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    return path;
}

QPainterPath roundRectPath(const QRectF &box, double cornerWidth, double cornerHeight)
{
    const QRectF r = box.normalized();
    // The corner sizes are full ellipse diameters, so they are halved into radii and clamped so
    // that corners never overlap.
    const double rx = std::min(std::abs(cornerWidth) / 2, r.width() / 2);
    const double ry = std::min(std::abs(cornerHeight) / 2, r.height() / 2);
    QPainterPath path;
    path.addRoundedRect(r, rx, ry, Qt::AbsoluteSize);
    return path;
}

QPainterPath polygonPath(const QPolygonF &points, bool close)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (close)
        path.closeSubpath();
    return path;
}

QPainterPath polyPolyPath(const QPolygonF &points, const QList<quint32> &counts, bool close)
{
    QPainterPath path;
    qsizetype at = 0;
    for (quint32 count : counts) {
        // A count larger than the points left stops the walk; polygons already added are kept.
        if (count > quint64(points.size() - at))
            break;
        path.addPath(polygonPath(points.mid(at, count), close));
        at += count;
    }
    return path;
}

QPainterPath bezierPath(const QPolygonF &points)
{
    if (points.isEmpty())
        return {};
    // The first point is the start and the rest are read in triples, so an empty input gives an
    // empty path.
    return bezierToPath(points.first(), points.mid(1));
}

QPainterPath bezierToPath(const QPointF &from, const QPolygonF &points)
{
    QPainterPath path(from);
    // Trailing points that do not make a full triple are ignored.
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

} // namespace tervolo::metafile
