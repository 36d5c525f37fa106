// Pictures of the viewing commands: navigation, zoom, view modes, help.
#include "glyphs.h"

#include <QFont>
#include <QLinearGradient>

#include <cmath>

namespace art {
namespace {

void screenSaver(QPainter &p, const Grid &g)
{
    // Draws a monitor body and a night-sky screen inset by bezel, then a moon, four stars, and a
    // neck and base stand.
    const QRect body = g.r(0.5, 1.5, 15.5, 12);
    bevelRect(p, body, pal::Grey2, pal::Grey4, pal::Grey6, 1, 0.6);
    const int bezel = g.large() ? 3 : 2;
    const QRect screen = body.adjusted(bezel, bezel, -bezel, -bezel);
    QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
    sky.setColorAt(0, pal::Night3);
    sky.setColorAt(1, pal::Night1);
    p.fillRect(screen, sky);
    // crescent moon and stars
    const int m = g.large() ? 2 : 1;
    const QPoint moon(screen.right() - g.p(3), screen.y() + g.p(1));
    if (g.large()) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal::Butter1);
        const QRectF disc(moon.x() - 1, moon.y() - 0.5, g.p(4), g.p(4));
        p.drawEllipse(disc);
        // A second disc in the sky colour, shifted 38% right and 22% up, covers part of the first
        // and leaves a crescent.
        p.setBrush(pal::Night3.lighter(120));
        p.drawEllipse(disc.translated(disc.width() * 0.38, -disc.height() * 0.22));
    } else {
        vline(p, moon.x(), moon.y(), moon.y() + 2, pal::Butter1);
        dot(p, moon.x() + 1, moon.y() + 3, pal::Butter2);
        dot(p, moon.x() + 1, moon.y() - 1, alpha(pal::Butter2, 0.8));
    }
    const QColor star = alpha(pal::White, 0.95);
    // Stars sit at fixed fractions of the screen, truncated by int: 0.18 of a 20-pixel-wide screen
    // puts one 3 pixels in. Each star is m pixels square.
    for (const QPointF &s : {QPointF(0.18, 0.28), QPointF(0.40, 0.62), QPointF(0.52, 0.18)})
        p.fillRect(QRect(screen.x() + int(screen.width() * s.x()), screen.y() + int(screen.height() * s.y()), m, m), star);
    p.fillRect(QRect(screen.x() + int(screen.width() * 0.28), screen.bottom() - m, m, m),
               alpha(pal::White, 0.5));
    // stand
    p.fillRect(g.r(6.5, 12, 9.5, 13.5), pal::Grey5);
    // The base is drawn after the neck, so it covers where the two meet.
    bevelRect(p, g.r(3.5, 13, 12.5, 15.5), pal::Grey2, pal::Grey4, pal::Grey6, 1, 0);
}

void navigate(QPainter &p, const Grid &g, bool back)
{
    p.save();
    // Previous reuses the Next arrow. Translating by g.s and then scaling x by -1 maps each x to
    // g.s - x, which mirrors the arrow left to right.
    if (back) {
        p.translate(g.s, 0);
        p.scale(-1, 1);
    }
    arrowRight(p, QPoint(0, 0), g.s, pal::Blue1, pal::Blue2, pal::Blue3);
    p.restore();
}

void slideShow(QPainter &p, const Grid &g)
{
    photo(p, g.r(0, 1, 14, 12));
    QRect badge = g.r(7, 6.5, 16, 15.5);
    bevelEllipse(p, badge, pal::Green1, pal::Green3, pal::Green3.darker(130), 0.5);
    const QRectF b(badge);
    QPainterPath tri;
    // The play triangle is set by fractions of the badge: its left side is at 38% of the width,
    // its tip at 76%, and it spans 27% to 73% of the height.
    tri.moveTo(b.x() + b.width() * 0.38, b.y() + b.height() * 0.27);
    tri.lineTo(b.x() + b.width() * 0.76, b.y() + b.height() * 0.5);
    tri.lineTo(b.x() + b.width() * 0.38, b.y() + b.height() * 0.73);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal::White);
    p.drawPath(tri);
}

// The lens of the zoom pictures: an odd width, so a 1-pixel sign has a middle.
QRect zoomLens(const Grid &g)
{
    QRect lens = g.r(0.5, 0.5, 11.5, 11.5);
    const int t = g.large() ? 2 : 1;
    // Trims the lens so that width - t is even, which leaves equal room on both sides of a t-thick
    // bar: t 1 with width 12 becomes 11, and t 2 with width 11 becomes 10.
    if ((lens.width() - t) % 2)
        lens.adjust(0, 0, -1, -1);
    return lens;
}

// A positive sign draws a plus, a negative sign draws a minus, and 0 draws 1:1. The arms stop 5
// pixels (large) or 3 pixels (otherwise) short of the lens's inner half-width.
void zoom(QPainter &p, const Grid &g, int sign)
{
    const QRect lens = zoomLens(g);
    magnifier(p, g, lens, g.s);
    const int t = g.large() ? 2 : 1;
    const int arm = (lens.width() - t) / 2 - (g.large() ? 5 : 3);
    const int cx = lens.x() + (lens.width() - t) / 2, cy = lens.y() + (lens.height() - t) / 2;
    const QColor ink = pal::Blue3;
    if (sign == 0) {
        // 1:1, with digit height, flag and gaps chosen per size
        const int h = g.s >= 32 ? 9 : g.s >= 25 ? 7 : g.s >= 16 ? 5 : 4;
        const int flag = g.small() ? 0 : 1;
        const int gap = g.s >= 32 ? 2 : 1;
        const int w1 = t + flag;
        // Total width of 1:1: two ones of t + flag each, two gaps and a colon t wide. Large at 32
        // gives t 2, flag 1 and gap 2, so 6 + 4 + 2 = 12.
        const int total = 2 * w1 + 2 * gap + t;
        // The + 1 rounds an odd leftover space up, so the extra pixel goes above and to the left.
        const int top = lens.y() + (lens.height() - h + 1) / 2;
        const int x0 = lens.x() + (lens.width() - total + 1) / 2;
        auto one = [&](int x) {
            p.fillRect(QRect(x + flag, top, t, h), ink);
            if (flag)
                p.fillRect(QRect(x, top + 1, 1, t > 1 ? 2 : 1), ink);
        };
        one(x0);
        const int colon = x0 + w1 + gap;
        // When the digits are taller than 5, the colon dots are set 1 pixel in from the digits'
        // top and bottom.
        p.fillRect(QRect(colon, top + (h > 5 ? 1 : 0), t, t), ink);
        p.fillRect(QRect(colon, top + h - t - (h > 5 ? 1 : 0), t, t), ink);
        one(colon + t + gap);
        return;
    }
    // The horizontal bar is 2·arm + t long and centred on cx. The plus adds a vertical bar of the
    // same length centred on cy.
    p.fillRect(QRect(cx - arm, cy, 2 * arm + t, t), ink);
    if (sign > 0)
        p.fillRect(QRect(cx, cy - arm, t, 2 * arm + t), ink);
}

void imageList(QPainter &p, const Grid &g)
{
    // A window with a gradient title bar, a landscape left of paneX, a 1-pixel divider, and a
    // white list pane with lines every step pixels.
    const QRect win = g.r(0.5, 1.5, 15.5, 14.5);
    bevelRect(p, win, pal::Grey1, pal::Grey2, pal::Grey5, 1, 0);
    const int bar = g.large() ? 4 : 2;
    const QRect title(win.x() + 1, win.y() + 1, win.width() - 2, bar);
    QLinearGradient tg(title.topLeft(), title.bottomLeft());
    tg.setColorAt(0, pal::Blue1);
    tg.setColorAt(1, pal::Blue2);
    p.fillRect(title, tg);
    const QRect client(win.x() + 1, title.bottom() + 1, win.width() - 2,
                       win.bottom() - title.bottom() - 1);
    const int paneX = g.p(9.5);
    landscape(p, QRect(client.x(), client.y(), paneX - client.x(), client.height()));
    p.fillRect(QRect(paneX, client.y(), 1, client.height()), pal::Grey4);
    const QRect pane(paneX + 1, client.y(), client.right() - paneX, client.height());
    p.fillRect(pane, pal::White);
    const int step = g.large() ? 3 : 2;
    int row = 0;
    // The loop stops when a line would reach past the pane's bottom. Row 1 becomes a blue selected
    // band with a white line; the other rows alternate between full length and 1 pixel short.
    for (int y = pane.y() + 1; y + 1 <= pane.bottom(); y += step, ++row) {
        if (row == 1) {
            p.fillRect(QRect(pane.x(), y - (g.large() ? 1 : 0), pane.width(), g.large() ? 3 : 1),
                       pal::Blue1);
            hline(p, pane.x() + 1, pane.right() - 1, y, pal::White);
        } else {
            hline(p, pane.x() + 1, pane.right() - 1 - (row % 2), y, pal::Grey4);
        }
    }
}

void fullScreen(QPainter &p, const Grid &g)
{
    const QRect frame = g.r(0.5, 1.5, 15.5, 14.5);
    bevelRect(p, frame, pal::Grey1, pal::Grey2, pal::Grey5, 1, 0);
    const QRect in = frame.adjusted(2, 2, -2, -2);
    const int leg = g.large() ? 7 : 4;
    if (!g.large()) {
        // at small sizes each corner is a crisp three-pixel triangle and a
        // two-pixel diagonal stem
        for (int i = 0; i < 4; ++i) {
            // The corner comes from i: bit 0 chooses right and bit 1 chooses bottom. For right and
            // bottom corners, px mirrors its offsets so they count inward from in's edge.
            const bool right = i % 2, bottom = i / 2;
            auto px = [&](int x, int y) {
                dot(p, right ? in.right() - x : in.x() + x, bottom ? in.bottom() - y : in.y() + y,
                    pal::Blue2);
            };
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3 - y; ++x)
                    px(x, y);
            px(2, 2);
            if (!g.small())
                px(3, 3);
        }
        return;
    }
    // four arrows into the corners, drawn as right triangles with a stem
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2, bottom = i / 2;
        // QRect::right() and bottom() are the last pixel inside the rectangle. Adding 1 puts the
        // triangle's corner on the outer pixel boundary, matching the left and top corners.
        const double x = right ? in.right() + 1 : in.x(), y = bottom ? in.bottom() + 1 : in.y();
        const double dx = right ? -1 : 1, dy = bottom ? -1 : 1;
        QPainterPath tri;
        tri.moveTo(x, y);
        tri.lineTo(x + dx * leg, y);
        tri.lineTo(x, y + dy * leg);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(pal::Blue2);
        p.drawPath(tri);
        QPen stem(pal::Blue2, g.large() ? 2.2 : 1.5, Qt::SolidLine, Qt::FlatCap);
        p.setPen(stem);
        // The stem runs along the diagonal from 0.45 to 1.05 of leg, which starts inside the
        // triangle (its long edge crosses the diagonal at 0.5) and points toward the centre.
        p.drawLine(QPointF(x + dx * leg * 0.45, y + dy * leg * 0.45),
                   QPointF(x + dx * leg * 1.05, y + dy * leg * 1.05));
    }
}

void thumbnails(QPainter &p, const Grid &g)
{
    for (int i = 0; i < 4; ++i) {
        // Four 7-unit tiles in a 2 x 2 grid at 0.5 and 8.5. Only the bottom right tile, i 3, gets
        // the night landscape, and large sizes inset every landscape 1 more pixel.
        const double x = i % 2 ? 8.5 : 0.5, y = i / 2 ? 8.5 : 0.5;
        const QRect tile = g.r(x, y, x + 7, y + 7);
        p.fillRect(tile, pal::Grey4);
        const QRect in = tile.adjusted(1, 1, -1, -1);
        p.fillRect(in, pal::White);
        landscape(p, g.large() ? in.adjusted(1, 1, -1, -1) : in, i == 3);
    }
}

void refresh(QPainter &p, const Grid &g)
{
    const QPointF c(g.s / 2.0, g.s / 2.0);
    const double outer = g.s * 0.42, inner = outer - (g.large() ? 5.5 : 3.0);
    const double head = g.large() ? 5.0 : 3.0;
    // Two 125° arrows starting at 200° and 20° sit 180° apart, which leaves a 55° gap before each
    // one's start.
    for (double a0 : {200.0, 20.0}) {
        const QPainterPath path = arcArrow(c, outer, inner, a0, a0 + 125, head);
        bevelPath(p, path, QRectF(0, 0, g.s, g.s), pal::Green1, pal::Green3, pal::Green3.darker(130));
    }
}

void reload(QPainter &p, const Grid &g)
{
    // The photo takes the upper left, and a circular arrow sits in the lower right. Its radius is
    // 27% of g.s, with the centre set so the circle stops 0.5 short of the right and bottom edges.
    // The span of -300° turns clockwise from 70°.
    photo(p, g.r(0, 0.5, 13, 11.5));
    const double r = g.s * 0.27;
    const QPointF c(g.s - r - 0.5, g.s - r - 0.5);
    const QPainterPath path = arcArrow(c, r, r - (g.large() ? 3.5 : 2.2), 70, -230, g.large() ? 3.5 : 2.2);
    bevelPath(p, path, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), pal::Green1, pal::Green3,
              pal::Green3.darker(130));
}

void help(QPainter &p, const Grid &g)
{
    const QRect disc(0, 0, g.s, g.s);
    bevelEllipse(p, disc, pal::Blue1, pal::Blue3, pal::Blue3.darker(130), 0.6);
    // Large sizes draw a bold ? at 66% of g.s in pixels, shifted by half a pixel. Smaller sizes
    // set a 6 x 9 pixel pattern instead.
    if (g.large()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(g.s * 0.66));
        p.setFont(f);
        p.setPen(pal::White);
        p.drawText(QRectF(disc).translated(0.5, 0.5), Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    // a question mark set pixel by pixel
    static const char *const mark[] = {".####.", "##..##", "....##", "...##.",
                                       "..##..", "..##..", "......", "..##..", "..##.."};
    // When g.small() is true, row 5 is skipped, leaving 8 rows. out counts only the drawn rows, so
    // the rows below move up and the mark stays centred on rows.
    const int rows = g.small() ? 8 : 9;
    const int x0 = disc.x() + (disc.width() - 6) / 2, y0 = disc.y() + (disc.height() - rows) / 2;
    for (int r = 0, out = 0; r < 9; ++r) {
        if (g.small() && r == 5)
            continue;
        for (int c = 0; c < 6; ++c)
            if (mark[r][c] == '#')
                dot(p, x0 + c, y0 + out, pal::White);
        ++out;
    }
}

void closeMark(QPainter &p, const Grid &g)
{
    const QRect disc(0, 0, g.s, g.s);
    bevelEllipse(p, disc, pal::Red1, pal::Red3, pal::Red3.darker(130), 0.6);
    const QRectF d(disc);
    // The arms reach k = round(25% of the width) from the centre: width 16 gives 4, so each stroke
    // spans 8 pixels on each axis, with flat caps.
    const double k = std::round(d.width() * 0.25);
    QPen pen(pal::White, g.large() ? 3.0 : 2.0, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const QPointF c = d.center();
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(k, -k), c + QPointF(-k, k));
}

} // namespace

// Draws only the view glyphs. The file glyphs and any other value reach the default and draw
// nothing.
void drawViewGlyph(QPainter &p, const Grid &g, Glyph glyph)
{
    switch (glyph) {
    case Glyph::ScreenSaver: screenSaver(p, g); break;
    case Glyph::Previous: navigate(p, g, true); break;
    case Glyph::Next: navigate(p, g, false); break;
    case Glyph::SlideShow: slideShow(p, g); break;
    case Glyph::ZoomIn: zoom(p, g, 1); break;
    case Glyph::ActualSize: zoom(p, g, 0); break;
    case Glyph::ZoomOut: zoom(p, g, -1); break;
    case Glyph::ImageList: imageList(p, g); break;
    case Glyph::FullScreen: fullScreen(p, g); break;
    case Glyph::Thumbnails: thumbnails(p, g); break;
    case Glyph::Refresh: refresh(p, g); break;
    case Glyph::Reload: reload(p, g); break;
    case Glyph::HelpTopic: help(p, g); break;
    case Glyph::Close: closeMark(p, g); break;
    default: break;
    }
}

} // namespace art
