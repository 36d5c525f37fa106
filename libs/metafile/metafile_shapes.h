#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace tervolo::metafile {

enum class ArcShape { Arc, Chord, Pie };

// The part of the ellipse in box from the ray through start to the ray
// through end, as GDI draws it.
QPainterPath arcPath(const QRectF &box, const QPointF &start, const QPointF &end, bool clockwise, ArcShape shape);
// AngleArc: a line from the current position to the arc's start, then the arc.
QPainterPath angleArcPath(const QPointF &from, const QPointF &centre, double radius, double startDegrees,
                          double sweepDegrees);
QPainterPath rectanglePath(const QRectF &box);
QPainterPath ellipsePath(const QRectF &box);
QPainterPath roundRectPath(const QRectF &box, double cornerWidth, double cornerHeight);
QPainterPath polygonPath(const QPolygonF &points, bool close);
// Several polygons (or polylines) from one point list split by counts.
QPainterPath polyPolyPath(const QPolygonF &points, const QList<quint32> &counts, bool close);
// Consecutive cubic Béziers: start point, then three points per curve.
QPainterPath bezierPath(const QPolygonF &points);
// PolyBezierTo: from the current position, three points per curve.
QPainterPath bezierToPath(const QPointF &from, const QPolygonF &points);

} // namespace tervolo::metafile
