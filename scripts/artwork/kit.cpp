/*
 * Shared drawing helpers behind every picture: colour arithmetic, an antialiased ARGB canvas,
 * bevelled shapes lit from above, solid pixel lines, two landscape scenes, a folded sheet and a
 * 5-pixel font. A caller makes a picture with blank and sets its painter up with prepare before
 * drawing. The shape and scene helpers save and restore the painter around their own pen, brush
 * and clip, so they leave the caller's settings untouched. dot, hline, vline and pixelText only
 * fill pixels and change no painter state. Outlines go through strokeRect so that 1-pixel strokes
 * land on whole pixels even with antialiasing on.
 */
#include "kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cstring>

namespace art {

// Interpolates each channel, alpha included, as floats: t = 0 gives a and t = 1 gives b;
// mix(Grey2, White, 0.4) turns red 0xd3 (211) into 211 + 44 × 0.4 ≈ 228.6/255. t is not clamped
// here.
QColor mix(const QColor &a, const QColor &b, double t)
{
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(m(a.redF(), b.redF())), float(m(a.greenF(), b.greenF())),
                            float(m(a.blueF(), b.blueF())), float(m(a.alphaF(), b.alphaF())));
}

// Replaces the alpha rather than scaling it, so alpha(c, 0.2) is 20% opaque whatever c's own alpha
// was.
QColor alpha(const QColor &c, double a)
{
    QColor out = c;
    out.setAlphaF(float(a));
    return out;
}

QImage blank(int w, int h, const QColor &fill)
{
    // Premultiplied ARGB, filled transparent by default, so anything left unpainted stays
    // see-through in the written PNG.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void prepare(QPainter &p)
{
    // With antialiasing on, integer fillRects stay exact but strokes on whole coordinates would
    // blur across two pixels; strokeRect exists for that.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QRectF strokeRect(const QRect &r)
{
    // Moves the outline half a pixel in on each side: QRect(2, 0, 12, 16) becomes (2.5, 0.5, 11,
    // 15), so a 1-pixel pen covers exactly columns 2 to 13 and rows 0 to 15.
    return QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1.0, r.height() - 1.0);
}

static QLinearGradient vertical(const QRectF &r, const QColor &light, const QColor &dark)
{
    // Pinned to the shape's own rect, so light and dark span the shape, not the whole picture.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

void bevelRect(QPainter &p, const QRect &r, const QColor &light, const QColor &dark,
               const QColor &line, double radius, double highlight)
{
    p.save();
    const QRectF sr = strokeRect(r);
    QPen pen(line, 1.0);
    // Miter joins keep the outline's corners square instead of cut off.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(vertical(sr, light, dark));
    if (radius > 0)
        p.drawRoundedRect(sr, radius, radius);
    else
        p.drawRect(sr);
    // The inner line needs more than 4 pixels each way, or it would cover most of the fill; it
    // sits one pixel inside the outline with the radius reduced by one to stay concentric.
    if (highlight > 0 && r.width() > 4 && r.height() > 4) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(alpha(pal::White, highlight), 1.0));
        const QRectF in = sr.adjusted(1, 1, -1, -1);
        if (radius > 1)
            p.drawRoundedRect(in, radius - 1, radius - 1);
        else
            p.drawRect(in);
    }
    p.restore();
}

void bevelEllipse(QPainter &p, const QRect &r, const QColor &light, const QColor &dark,
                  const QColor &line, double highlight)
{
    p.save();
    const QRectF sr = strokeRect(r);
    p.setPen(QPen(line, 1.0));
    p.setBrush(vertical(sr, light, dark));
    p.drawEllipse(sr);
    // The highlight pen fades from the top-left along the diagonal and is gone by 0.6, so only the
    // upper-left arc looks lit.
    if (highlight > 0 && r.width() > 6) {
        p.setBrush(Qt::NoBrush);
        QLinearGradient g(sr.topLeft(), sr.bottomRight());
        g.setColorAt(0, alpha(pal::White, highlight));
        g.setColorAt(0.6, alpha(pal::White, 0));
        p.setPen(QPen(QBrush(g), 1.0));
        p.drawEllipse(sr.adjusted(1, 1, -1, -1));
    }
    p.restore();
}

void bevelPath(QPainter &p, const QPainterPath &path, const QRectF &bounds, const QColor &light,
               const QColor &dark, const QColor &line)
{
    p.save();
    QPen pen(line, 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The gradient follows the caller's bounds, not the path's, so a small shape can share the
    // shading of the rect it sits in.
    p.setBrush(vertical(bounds, light, dark));
    p.drawPath(path);
    p.restore();
}

void dot(QPainter &p, int x, int y, const QColor &c)
{
    p.fillRect(QRect(x, y, 1, 1), c);
}

void hline(QPainter &p, int x0, int x1, int y, const QColor &c)
{
    // Both ends are inclusive: x0 = 3 and x1 = 5 fill 3 pixels; vline counts rows the same way.
    p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}

void vline(QPainter &p, int x, int y0, int y1, const QColor &c)
{
    p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

// Below about fourteen pixels a painted landscape turns to mud, so the small
// one is set pixel by pixel: sky rows, a sun, two peaks and a meadow.
static void smallLandscape(QPainter &p, const QRect &r, bool night)
{
    const int w = r.width(), h = r.height();
    // The horizon is 3/5 of the height, rounded: h = 6 gives (18 + 2) / 5 = 4 sky rows and a 2-row
    // meadow.
    const int horizon = r.y() + (h * 3 + 2) / 5;
    for (int y = r.y(); y < horizon; ++y) {
        // t runs from 0 on the top sky row to 1 on the last; the max keeps the divisor at least 1
        // when there is a single sky row.
        const double t = double(y - r.y()) / std::max(1, horizon - r.y() - 1);
        p.fillRect(QRect(r.x(), y, w, 1),
                   night ? mix(pal::Night3, pal::Night1, t) : mix(pal::Sky3, pal::Sky1, t));
    }
    const int sun = w >= 10 && h >= 7 ? 2 : 1;
    const int sx = r.x() + int(w * 0.72), sy = r.y() + std::max(1, h / 5);
    p.fillRect(QRect(sx, sy, sun, sun), pal::Butter1);
    // Painting one corner of the sun in the night sky colour turns it into a crescent moon, or
    // blanks it when the sun is one pixel.
    if (night)
        dot(p, sx + sun - 1, sy, pal::Night3);
    const QColor rock = night ? QColor(0x1d, 0x3a, 0x52) : QColor(0x6f, 0x9c, 0xb8);
    if (w >= 6) {
        // Two tent-shaped peaks at 33% and 68% of the width fall 0.9 rows per column; each column
        // takes the higher tent, rounded. With w = 8 and 4 sky rows, height is 2 and column 2 gets
        // 2 − 0.14 × 0.9 ≈ 1.87, so 2 rows.
        const int height = std::max(1, (horizon - r.y()) / 2);
        const double peaks[2][2] = {{0.33, double(height)}, {0.68, height - 0.8}};
        for (int x = 0; x < w; ++x) {
            double top = 0;
            for (const auto &pk : peaks)
                top = std::max(top, pk[1] - std::abs(x + 0.5 - w * pk[0]) * 0.9);
            const int rows = int(top + 0.5);
            if (rows > 0)
                p.fillRect(QRect(r.x() + x, horizon - rows, 1, rows), rock);
        }
    }
    const QRect meadow(r.x(), horizon, w, r.bottom() - horizon + 1);
    p.fillRect(meadow, night ? QColor(0x1f, 0x4d, 0x2c) : pal::Green2);
    hline(p, r.x(), r.right(), horizon, night ? QColor(0x2a, 0x60, 0x38) : pal::Green1);
    // A meadow of 2 rows or fewer keeps only its lit top line, with no dark bottom line.
    if (meadow.height() > 2)
        hline(p, r.x(), r.right(), r.bottom(), night ? QColor(0x10, 0x2a, 0x18) : pal::Green3);
}

void landscape(QPainter &p, const QRect &r, bool night)
{
    // Both sides must reach the limits for the painted version: 16 × 12 is painted, while 8 × 6 is
    // set pixel by pixel.
    if (r.width() < 14 || r.height() < 10) {
        smallLandscape(p, r, night);
        return;
    }
    p.save();
    // The clip keeps the sun's glow, the stars and the hills inside r.
    p.setClipRect(r);
    const QRectF f(r);
    QLinearGradient sky(f.topLeft(), f.bottomLeft());
    sky.setColorAt(0, night ? pal::Night3 : pal::Sky3);
    sky.setColorAt(0.65, night ? pal::Night1 : pal::Sky1);
    p.fillRect(f, sky);
    const double w = f.width(), h = f.height(), x = f.x(), y = f.y();
    // The sun's radius is 12% of the shorter side, never below 1.2 pixels.
    const double sr = std::max(1.2, std::min(w, h) * 0.12);
    QPointF sun(x + w * 0.74, y + h * 0.27);
    p.setPen(Qt::NoPen);
    if (night) {
        p.setBrush(pal::Butter1.lighter(110));
        p.drawEllipse(sun, sr, sr);
        // A disk near the dark sky colour, shifted up and right over the moon, leaves a crescent.
        p.setBrush(pal::Night3.lighter(115));
        p.drawEllipse(sun + QPointF(sr * 0.55, -sr * 0.35), sr * 0.85, sr * 0.85);
        p.setBrush(alpha(pal::White, 0.9));
        // Star size grows with the width, from 0.6 pixels up.
        const double star = std::max(0.6, w / 40.0);
        for (const QPointF &s : {QPointF(0.16, 0.16), QPointF(0.38, 0.10), QPointF(0.52, 0.30),
                                 QPointF(0.28, 0.38), QPointF(0.90, 0.52)})
            p.drawEllipse(QPointF(x + w * s.x(), y + h * s.y()), star, star);
    } else {
        QRadialGradient glow(sun, sr * 2.4);
        glow.setColorAt(0, alpha(pal::Butter1, 0.9));
        glow.setColorAt(1, alpha(pal::Butter1, 0));
        p.setBrush(glow);
        p.drawEllipse(sun, sr * 2.4, sr * 2.4);
        p.setBrush(pal::Butter1);
        p.drawEllipse(sun, sr, sr);
    }
    QPainterPath back;
    // A jagged back range; the hill drawn after it covers its lower part, leaving only the peaks
    // visible.
    back.moveTo(x, y + h * 0.72);
    back.lineTo(x + w * 0.30, y + h * 0.42);
    back.lineTo(x + w * 0.48, y + h * 0.58);
    back.lineTo(x + w * 0.62, y + h * 0.48);
    back.lineTo(x + w, y + h * 0.70);
    back.lineTo(x + w, y + h);
    back.lineTo(x, y + h);
    p.setBrush(night ? QColor(0x1d, 0x3a, 0x52) : QColor(0x6f, 0x9c, 0xb8));
    p.drawPath(back);
    QPainterPath hill;
    hill.moveTo(x, y + h * 0.78);
    hill.cubicTo(x + w * 0.30, y + h * 0.58, x + w * 0.60, y + h * 0.95, x + w, y + h * 0.74);
    hill.lineTo(x + w, y + h);
    hill.lineTo(x, y + h);
    QLinearGradient grass(f.x(), y + h * 0.6, f.x(), y + h);
    grass.setColorAt(0, night ? QColor(0x1f, 0x4d, 0x2c) : pal::Green1);
    grass.setColorAt(1, night ? QColor(0x10, 0x2a, 0x18) : pal::Green3);
    p.setBrush(grass);
    p.drawPath(hill);
    p.restore();
}

void sunset(QPainter &p, const QRect &r, bool night)
{
    p.save();
    p.setClipRect(r);
    const QRectF f(r);
    QLinearGradient sky(f.topLeft(), f.bottomLeft());
    sky.setColorAt(0, night ? pal::Plum3 : pal::Orange2);
    sky.setColorAt(1, night ? pal::Plum2 : pal::Butter1);
    p.fillRect(f, sky);
    const double w = f.width(), h = f.height(), x = f.x(), y = f.y();
    p.setPen(Qt::NoPen);
    p.setBrush(night ? pal::Grey2 : pal::White);
    // The sun's radius is 16% of the shorter side, at least 1.5; the single hill is drawn over its
    // lower part.
    const double sr = std::max(1.5, std::min(w, h) * 0.16);
    p.drawEllipse(QPointF(x + w * 0.72, y + h * 0.45), sr, sr);
    QPainterPath hill;
    hill.moveTo(x, y + h * 0.70);
    hill.cubicTo(x + w * 0.35, y + h * 0.55, x + w * 0.65, y + h * 0.85, x + w, y + h * 0.62);
    hill.lineTo(x + w, y + h);
    hill.lineTo(x, y + h);
    p.setBrush(night ? pal::Night3 : pal::Plum3);
    p.drawPath(hill);
    p.restore();
}

QRect sheet(QPainter &p, const QRect &r, int fold)
{
    p.save();
    const QRectF s = strokeRect(r);
    QPainterPath path;
    path.moveTo(s.left(), s.top());
    // fold is measured from the stroke rect, cutting a square of that side off the top-right
    // corner.
    path.lineTo(s.right() - fold, s.top());
    path.lineTo(s.right(), s.top() + fold);
    path.lineTo(s.right(), s.bottom());
    path.lineTo(s.left(), s.bottom());
    path.closeSubpath();
    QLinearGradient g(s.topLeft(), s.bottomRight());
    g.setColorAt(0, pal::White);
    g.setColorAt(1, pal::Grey1);
    QPen pen(pal::Grey4, 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(g);
    p.drawPath(path);
    // the folded corner, lit from the top left
    QPainterPath corner;
    // The corner triangle is drawn after the page, so it lies on top of the page with the same
    // grey outline.
    corner.moveTo(s.right() - fold, s.top());
    corner.lineTo(s.right() - fold, s.top() + fold);
    corner.lineTo(s.right(), s.top() + fold);
    corner.closeSubpath();
    p.setBrush(mix(pal::Grey2, pal::White, 0.4));
    p.drawPath(corner);
    p.restore();
    // The margin is an eighth of the width, at least 2, and one pixel more at the top: (5, 1, 23,
    // 30) gives (7, 4, 19, 25). The fold is not taken into account.
    const int m = std::max(2, r.width() / 8);
    return r.adjusted(m, m + 1, -m, -m);
}

namespace {
// Five rows per glyph; the glyph's width is the length of its first row.
struct PixelGlyph {
    char ch;
    const char *rows[5];
};
// '#' is ink; every row of a glyph has the glyph's width.
const PixelGlyph Glyphs[] = {
    {'B', {"###.", "#..#", "###.", "#..#", "###."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".###", "#...", "#.##", "#..#", ".###"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {".###", "...#", "...#", "#..#", ".##."}},
    {'K', {"#..#", "#.#.", "##..", "#.#.", "#..#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'P', {"###.", "#..#", "###.", "#...", "#..."}},
    {'V', {"#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'Y', {"#...#", ".#.#.", "..#..", "..#..", "..#.."}},
};

// Linear search; characters not in the table give null, and pixelTextWidth and pixelText both skip
// them, so measured and drawn widths stay equal.
const PixelGlyph *glyphFor(char ch)
{
    for (const PixelGlyph &g : Glyphs)
        if (g.ch == ch)
            return &g;
    return nullptr;
}
} // namespace

int pixelTextWidth(const char *text)
{
    // Glyph widths plus a 1-pixel gap between glyphs, none after the last: "BMP" is 4 + 1 + 5 + 1
    // + 4 = 15.
    int w = 0;
    for (const char *c = text; *c; ++c)
        if (const PixelGlyph *g = glyphFor(*c))
            w += int(std::strlen(g->rows[0])) + (w ? 1 : 0);
    return w;
}

// (x, y) is the top-left of the first glyph; advancing by w + 1 matches pixelTextWidth, so the
// text ends at x + width − 1.
void pixelText(QPainter &p, int x, int y, const char *text, const QColor &c)
{
    for (const char *ch = text; *ch; ++ch) {
        const PixelGlyph *g = glyphFor(*ch);
        if (!g)
            continue;
        const int w = int(std::strlen(g->rows[0]));
        // Only '#' cells are filled; '.' cells leave the background showing.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < w; ++col)
                if (g->rows[row][col] == '#')
                    dot(p, x + col, y + row, c);
        x += w + 1;
    }
}

} // namespace art
