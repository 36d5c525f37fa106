// The two mouse pointers: an open hand over the picture frame, which can be
// dragged, and a pointing hand over the file lists. White with a black
// outline and a soft shadow, like the desktop's own pointers.
#include "kit.h"
#include "pictures.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace art {
namespace {

// A finger: a rounded bar of width w from a to b.
QPainterPath capsule(QPointF a, QPointF b, double w)
{
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-w / 2, -w / 2, len + w, w), w / 2, w / 2);
    QTransform t;
    t.translate(a.x(), a.y());
    t.rotate(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / std::numbers::pi);
    return t.map(bar);
}

QPainterPath unite(std::initializer_list<QPainterPath> parts)
{
    QPainterPath all;
    for (const QPainterPath &part : parts)
        all = all.united(part);
    return all.simplified();
}

QImage hand(const QPainterPath &shape, std::initializer_list<QLineF> creases)
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(pal::Black, 0.18));
    p.drawPath(shape.translated(1.5, 1.5));
    p.setBrush(alpha(pal::Black, 0.10));
    p.drawPath(shape.translated(2.5, 2.5));
    QPen outline(pal::Black, 1.2);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(pal::White);
    p.drawPath(shape);
    QPen crease(pal::Black, 1.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(crease);
    for (const QLineF &l : creases)
        p.drawLine(l);
    return img;
}

} // namespace

// Hot spot (16, 16), the middle of the palm.
QImage pointerDrag()
{
    const QPainterPath palm = [] {
        QPainterPath r;
        r.addRoundedRect(QRectF(8.5, 13.5, 17, 15), 5.5, 5.5);
        return r;
    }();
    const QPainterPath shape = unite({
        palm,
        capsule({10.5, 16}, {9.8, 6.5}, 4.2),
        capsule({14.7, 15}, {14.7, 4.0}, 4.2),
        capsule({19.0, 15}, {19.4, 4.8}, 4.2),
        capsule({23.0, 17}, {24.2, 8.8}, 3.8),
        capsule({11.5, 23}, {4.5, 15.5}, 4.4),
    });
    return hand(shape, {QLineF(12.6, 9, 12.6, 15.5), QLineF(16.9, 8, 16.9, 15.5),
                        QLineF(21.2, 10, 21.4, 16)});
}

// Hot spot (11, 1), the tip of the pointing finger.
QImage pointerList()
{
    const QPainterPath palm = [] {
        QPainterPath r;
        r.addRoundedRect(QRectF(8.5, 15.5, 19, 14), 4.5, 4.5);
        return r;
    }();
    const QPainterPath shape = unite({
        palm,
        capsule({11.0, 18}, {11.0, 3.2}, 4.6),
        capsule({15.6, 18}, {15.6, 13.2}, 4.4),
        capsule({20.0, 18}, {20.0, 14.2}, 4.4),
        capsule({24.4, 19}, {24.4, 16.0}, 4.2),
        capsule({10.5, 24.5}, {4.6, 18.6}, 4.4),
    });
    return hand(shape, {QLineF(13.4, 12.5, 13.4, 18.5), QLineF(17.8, 12.5, 17.8, 18.5),
                        QLineF(22.2, 13.5, 22.2, 19)});
}

} // namespace art
