/*
 * Builds each command picture and the shapes that several pictures share. drawGlyph makes a blank
 * square image of the asked size, prepares a painter and a Grid built from that size, and hands
 * both to the file group or the view group. Those groups call photo, folder, magnifier, plusBadge,
 * arrowRight and arcArrow, which draw straight onto the painter they are given. folder, magnifier
 * and arrowRight each wrap their work in save and restore, so the caller's pen, brush and
 * transform come back unchanged.
 */
#include "glyphs.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {

QImage drawGlyph(Glyph glyph, int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    prepare(p);
    const Grid g{size};
    // Values outside the file list, including any Glyph that neither group handles, fall to
    // drawViewGlyph, whose default draws nothing, so the image stays blank.
    switch (glyph) {
    case Glyph::Open:
    case Glyph::CopyClipboard:
    case Glyph::CopyTo:
    case Glyph::CopyFloppy:
    case Glyph::Delete:
    case Glyph::Rename:
    case Glyph::Print:
    case Glyph::PageSetup:
    case Glyph::PrintPreview:
    case Glyph::NewFolder:
        drawFileGlyph(p, g, glyph);
        break;
    default:
        drawViewGlyph(p, g, glyph);
        break;
    }
    return img;
}

void photo(QPainter &p, const QRect &r, bool night)
{
    // dark frame, a white mat when there is room for one, then the picture
    const int mat = r.width() >= 12 ? std::max(1, r.width() / 12) : 0;
    // The mat is max(1, width / 12) when the width is 12 or more: width 12 gives 1 and width 25
    // gives 2. Narrower photos get no mat. The dark frame is the 1-pixel ring left between r and
    // in.
    p.fillRect(r, pal::Grey5);
    const QRect in = r.adjusted(1, 1, -1, -1);
    p.fillRect(in, pal::White);
    landscape(p, in.adjusted(mat, mat, -mat, -mat), night);
}

// The folder colours, shared by every picture that calls folder.
static const QColor FolderBackLight{0xf3, 0xc9, 0x6b}, FolderBackDark{0xd9, 0x9a, 0x2b};
static const QColor FolderFrontLight{0xfe, 0xe7, 0xa0}, FolderFrontDark{0xf2, 0xbc, 0x45};
static const QColor FolderLine{0x9c, 0x65, 0x0c};

void folder(QPainter &p, const Grid &g, const QRect &r, bool open)
{
    p.save();
    const QRectF s = strokeRect(r);
    // The tab is 38% of the width, rounded: width 16 gives 6.08, so 6. Its height is at least 2.
    // The step after the tab goes tabH right and tabH down, so it slopes at 45 degrees.
    const double tabW = std::round(r.width() * 0.38), tabH = std::max(2, g.p(2));
    QPainterPath back;
    back.moveTo(s.left(), s.bottom());
    back.lineTo(s.left(), s.top());
    back.lineTo(s.left() + tabW, s.top());
    back.lineTo(s.left() + tabW + tabH, s.top() + tabH);
    back.lineTo(s.right(), s.top() + tabH);
    back.lineTo(s.right(), s.bottom());
    back.closeSubpath();
    bevelPath(p, back, s, FolderBackLight, FolderBackDark, FolderLine);
    // The front starts at least 2 pixels below the tab line, so a band of the back stays visible
    // above it.
    const double frontTop = s.top() + tabH + std::max(2, g.p(2));
    if (open) {
        // a sheet shows in the open folder
        const int paperTop = int(s.top() + tabH) + 1;
        // The sheet runs from 1 pixel below the tab line to 1 pixel above r.bottom(). It is drawn
        // before the open front, so the front hides its lower part.
        const QRect paper(r.x() + g.p(2), paperTop, r.width() - g.p(4), r.bottom() - 1 - paperTop);
        p.fillRect(paper, pal::White);
        p.setPen(QPen(pal::Grey4, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(strokeRect(paper));
        const double lean = std::max(2, g.p(3));
        QPainterPath front;
        // The top edge starts lean pixels in from the left, and the bottom right corner is pulled
        // in by lean - 1.5, so the open front leans forward.
        front.moveTo(s.left() + lean, frontTop);
        front.lineTo(s.right() + 0.5, frontTop);
        front.lineTo(s.right() - lean + 1.5, s.bottom());
        front.lineTo(s.left(), s.bottom());
        front.closeSubpath();
        bevelPath(p, front, QRectF(s.left(), frontTop, s.width(), s.bottom() - frontTop),
                  FolderFrontLight, FolderFrontDark, FolderLine);
    } else {
        // The closed front spans the full width of r, from int(frontTop - 0.5) down to r.bottom()
        // inclusive.
        const QRect front(r.x(), int(frontTop - 0.5), r.width(), r.bottom() + 1 - int(frontTop - 0.5));
        bevelRect(p, front, FolderFrontLight, FolderFrontDark, FolderLine, 0, 0.55);
    }
    p.restore();
}

void magnifier(QPainter &p, const Grid &g, const QRect &lens, int handleEnd)
{
    p.save();
    const double c = lens.x() + lens.width() / 2.0, cy = lens.y() + lens.height() / 2.0;
    const double rad = lens.width() / 2.0;
    // k is cos 45°, so point a lies on the lens circle toward the lower right, moved 0.5 up and
    // left.
    const double k = std::numbers::sqrt2 / 2;
    // the handle first, so that the rim covers its end
    const double hw = g.large() ? 4.0 : 3.0;
    // b is moved back 0.45·hw on each axis. The round cap reaches a further hw/2 along the
    // diagonal, which is about 0.35·hw per axis, so the cap ends just short of handleEnd.
    QPointF a(c + rad * k - 0.5, cy + rad * k - 0.5), b(handleEnd - hw * 0.45, handleEnd - hw * 0.45);
    // a faint light rim keeps the dark handle visible on dark toolbars
    p.setPen(QPen(alpha(pal::White, 0.35), hw + 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    QPen handle(pal::Grey6, hw, Qt::SolidLine, Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(a, b);
    QPen shine(alpha(pal::Grey3, 0.7), g.large() ? 1.2 : 0.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shine);
    // The shine is offset left and down from the handle's axis, and it starts 1 pixel further
    // along so it stays inside the dark stroke.
    const QPointF off(-hw * 0.22, hw * 0.22 - 0.3);
    p.drawLine(a + off + QPointF(1, 1), b + off);
    // glass
    QRadialGradient glass(QPointF(c - rad * 0.35, cy - rad * 0.35), rad * 1.3);
    glass.setColorAt(0, pal::White);
    glass.setColorAt(0.55, QColor(0xe3, 0xee, 0xf9));
    glass.setColorAt(1, QColor(0xb3, 0xcd, 0xea));
    const QRectF sr = strokeRect(lens);
    p.setBrush(glass);
    const double rim = g.large() ? 2.0 : 1.0;
    QLinearGradient metal(sr.topLeft(), sr.bottomRight());
    metal.setColorAt(0, pal::Grey3);
    metal.setColorAt(1, pal::Grey5);
    p.setPen(QPen(QBrush(metal), rim));
    // The circle is inset by (rim - 1) / 2 on each side, so a rim-wide pen has its outer edge
    // where a 1-pixel pen on sr would have it. For example, rim 2 gives an inset of 0.5.
    const QRectF ring = sr.adjusted((rim - 1) / 2, (rim - 1) / 2, -(rim - 1) / 2, -(rim - 1) / 2);
    p.drawEllipse(ring);
    if (g.large()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::Grey6, 1));
        p.drawEllipse(sr);
    }
    p.restore();
}

void plusBadge(QPainter &p, const QRect &r)
{
    bevelEllipse(p, r, pal::Green1, pal::Green3, pal::Green3.darker(130), 0.5);
    // The bar thickness t is 2 when the width is 12 or more. The arm leaves a margin of max(2,
    // width / 4) on each side. For width 9: margin 2, arm (9 - 4 - 1) / 2 = 2, so each bar is 5
    // pixels long, and c centres a t-thick bar in r.
    const int t = r.width() >= 12 ? 2 : 1;
    const int arm = (r.width() - 2 * std::max(2, r.width() / 4) - t) / 2;
    const QPoint c(r.x() + (r.width() - t) / 2, r.y() + (r.height() - t) / 2);
    p.fillRect(QRect(c.x() - arm, c.y(), 2 * arm + t, t), pal::White);
    p.fillRect(QRect(c.x(), c.y() - arm, t, 2 * arm + t), pal::White);
}

void arrowRight(QPainter &p, QPoint o, int s, const QColor &light, const QColor &dark,
                const QColor &line)
{
    // Vertices on pixel centres; the head's edges run at 45 degrees.
    const int m = s >= 25 ? 2 : 1;
    const bool even = s % 2 == 0;
    const double c = s / 2.0;
    const double top = m + 0.5, bottom = s - m - 0.5, apexX = s - m - 0.5;
    const double apexTop = even ? c - 0.5 : c, apexBottom = even ? c + 0.5 : c;
    // baseX is set back from the apex by exactly the head's rise, which makes run equal rise and
    // keeps the head at 45 degrees.
    const double baseX = apexX - (apexTop - top);
    // c is whole for even s and ends in .5 for odd s. Adding 0.5 to k only for even s keeps both
    // shaft edges on pixel centres in each case.
    const double k = even ? std::floor(s * 0.17) + 0.5 : std::floor(s * 0.17);
    const double left = m + 0.5 + (s >= 25 ? 1 : 0);
    QPainterPath path;
    path.moveTo(left, c - k);
    path.lineTo(baseX, c - k);
    path.lineTo(baseX, top);
    path.lineTo(apexX, apexTop);
    // Even sizes get a 1-pixel flat apex from apexTop to apexBottom; on odd sizes the two head
    // edges meet at one point.
    if (even)
        path.lineTo(apexX, apexBottom);
    path.lineTo(baseX, bottom);
    path.lineTo(baseX, c + k);
    path.lineTo(left, c + k);
    path.closeSubpath();
    p.save();
    // The path uses local coordinates from 0 to s, and translating by o places it. navigate
    // mirrors it to draw the back arrow.
    p.translate(o);
    bevelPath(p, path, QRectF(0, top, s, bottom - top), light, dark, line);
    // a glint along the upper edge of the shaft
    p.setPen(QPen(alpha(pal::White, 0.55), 1));
    // The glints run 1 pixel inside the top edge of the shaft and along the upper edge of the
    // head.
    p.drawLine(QPointF(left + 1, c - k + 1), QPointF(baseX, c - k + 1));
    p.drawLine(QPointF(baseX + 1, top + 2), QPointF(apexX - 1.5, apexTop + 0.5));
    p.restore();
}

QPainterPath arcArrow(QPointF c, double outer, double inner, double a0, double a1, double head)
{
    // The sine is negated because screen y grows downward, so angles turn counter-clockwise on
    // screen, the same convention QPainterPath::arcTo uses.
    auto at = [c](double r, double deg) {
        const double a = deg * std::numbers::pi / 180.0;
        return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    };
    const QRectF ro(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF ri(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    const double mid = (outer + inner) / 2, span = a1 - a0;
    const double dir = span >= 0 ? 1 : -1;
    // the head's tip lies ahead on the middle circle
    const double tipAngle = a1 + dir * head * 180.0 / (std::numbers::pi * mid);
    QPainterPath path;
    path.moveTo(at(outer, a0));
    path.arcTo(ro, a0, span);
    // The wings reach 0.75 of the ring's thickness past both circles. The path then returns along
    // the inner arc with -span, ending where it started at a0.
    const double wing = (outer - inner) * 0.75;
    path.lineTo(at(outer + wing, a1));
    path.lineTo(at(mid, tipAngle));
    path.lineTo(at(inner - wing, a1));
    path.lineTo(at(inner, a1));
    path.arcTo(ri, a1, -span);
    path.closeSubpath();
    return path;
}

} // namespace art
