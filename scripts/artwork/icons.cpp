// The application icon, the About window's picture, the document icons of
// the file types and the generic file icon.
#include "glyphs.h"
#include "pictures.h"

#include <QLinearGradient>

namespace art {

namespace {

// A print with a white border, drawn in the unit square scaled to r.
void print(QPainter &p, const QRectF &r, double border, bool night, bool warm, double pixel)
{
    // soft shadow: a few widening translucent outlines below and right
    p.save();
    p.setPen(Qt::NoPen);
    // The four outlines go widest first, each grown by d and shifted (0.6d, 1.2d); all are 7%
    // black, so the overlap darkens near the print. For the back print (196 wide), d runs from
    // about 6.3 to 1.6 units.
    for (int i = 4; i >= 1; --i) {
        const double d = r.width() * 0.008 * i;
        p.setBrush(alpha(pal::Black, 0.07));
        p.drawRoundedRect(r.translated(d * 0.6, d * 1.2).adjusted(-d, -d, d, d), d + 1, d + 1);
    }
    // Filling the paper after the shadow leaves the shadow visible only outside r.
    p.setBrush(pal::White);
    // never thinner than one pixel, or the white border melts into the desktop
    p.setPen(QPen(pal::Grey4, std::max(1.3, pixel)));
    p.drawRect(r);
    // Rounded to a QRect for landscape and sunset; the back print with border 11 gives (-89, -69,
    // 174, 128).
    const QRect in = r.adjusted(border, border, -border, -border).toRect();
    if (warm)
        sunset(p, in, night);
    else
        landscape(p, in, night);
    p.restore();
}

// Large sizes: two prints, the back one turned away, the front one tilted.
QImage appLarge(int size, bool night)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    prepare(p);
    // The layout is a 256-unit square; at size 48 one pixel is 256/48 ≈ 5.3 units, passed as pixel
    // so the outline stays one device pixel wide.
    const double k = size / 256.0;
    p.scale(k, k);
    // Save and restore confine the back print's turn, so the front print starts again from the
    // scaled origin.
    p.save();
    p.translate(128, 120);
    p.rotate(-11);
    print(p, QRectF(-100, -80, 196, 150), 11, night, true, 1 / k);
    p.restore();
    p.translate(128, 140);
    p.rotate(5);
    print(p, QRectF(-104, -76, 208, 160), 12, night, false, 1 / k);
    return img;
}

// Small sizes sit on the pixel grid: the prints are straight.
QImage appSmall(int size, bool night)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    prepare(p);
    // Fixed pixel layouts: 16 uses the tiny set, 32 the other; nothing here scales with size.
    const bool tiny = size < 32;
    const QRect back = tiny ? QRect(4, 1, 12, 10) : QRect(7, 2, 24, 19);
    p.fillRect(back, pal::Grey4);
    p.fillRect(back.adjusted(1, 1, -1, -1), pal::White);
    sunset(p, back.adjusted(tiny ? 1 : 2, tiny ? 1 : 2, tiny ? -1 : -2, tiny ? -1 : -2), night);
    const QRect front = tiny ? QRect(0, 4, 14, 11) : QRect(1, 9, 27, 21);
    // a one-pixel shadow where the front print lies on the back one
    p.fillRect(QRect(front.right() + 1, front.y() + 1, 1, back.bottom() - front.y()), alpha(pal::Black, 0.25));
    p.fillRect(front, pal::Grey5);
    p.fillRect(front.adjusted(1, 1, -1, -1), pal::White);
    landscape(p, front.adjusted(tiny ? 1 : 3, tiny ? 1 : 3, tiny ? -1 : -3, tiny ? -1 : -3), night);
    return img;
}

// index and name form the file name, label goes on the 32-pixel band, light and dark shade the
// band, and motif picks the picture.
struct DocType {
    int index;
    const char *name;
    const char *label;
    QColor light, dark;
    enum Motif { Mosaic, Frames, Photo, Shapes, Curves, Locked } motif;
};

const DocType Docs[] = {
    {28, "bmp", "BMP", pal::Blue1, pal::Blue3, DocType::Mosaic},
    {29, "gif", "GIF", pal::Plum1, pal::Plum3, DocType::Frames},
    {30, "jpg", "JPG", pal::Orange1, pal::Orange3, DocType::Photo},
    {31, "wmf", "WMF", pal::Green2, pal::Green3, DocType::Shapes},
    {32, "emf", "EMF", pal::Teal1, pal::Teal3, DocType::Curves},
    {33, "kyv", "KYV", pal::Red1, pal::Red3, DocType::Locked},
    {34, "jpe", "JPE", pal::Choc1, pal::Choc3, DocType::Photo},
};

// The two metafile types show drawing shapes rather than a photograph.
void shapes(QPainter &p, const QRect &r, bool extended)
{
    // Each shape's side: height less 2 above 8 pixels, else less 1, so 12 gives 10 and 6 gives 5.
    const int d = r.height() - (r.height() > 8 ? 2 : 1);
    const QRect round(r.x(), r.y(), d, d);
    // For art (8, 6, 16, 12) the square lies at (8, 6) and the circle at (14, 8), both 10 wide,
    // overlapping with the circle on top.
    if (extended) {
        bevelRect(p, QRect(r.x(), r.y(), d, d), pal::Orange1, pal::Orange3, pal::Orange3.darker(130), 0, 0);
        bevelEllipse(p, QRect(r.right() + 1 - d, r.bottom() + 1 - d, d, d), pal::Blue1, pal::Blue3,
                     pal::Blue3.darker(130), 0);
        return;
    }
    bevelEllipse(p, round, pal::Blue1, pal::Blue3, pal::Blue3.darker(130), 0);
    QPainterPath tri;
    const QRectF f(r);
    tri.moveTo(f.right() - d * 0.5, f.top() + 0.5);
    tri.lineTo(f.right() + 0.5, f.bottom() + 0.5);
    tri.lineTo(f.right() - d + 0.5, f.bottom() + 0.5);
    tri.closeSubpath();
    bevelPath(p, tri, f, pal::Red1, pal::Red2, pal::Red3);
}

void padlock(QPainter &p, const QRect &body)
{
    const int w = body.width();
    const QColor steel = pal::Grey5;
    if (w >= 8) {
        // a round shackle: a 2-pixel arc on whole-pixel centres
        const double l = body.x() + 2.0, r = body.right() - 1.0, top = body.y() - w * 0.55;
        QPainterPath shackle;
        shackle.moveTo(l, body.y() + 1);
        shackle.lineTo(l, top + (r - l) / 2);
        shackle.arcTo(QRectF(l, top, r - l, r - l), 180, -180);
        shackle.lineTo(r, body.y() + 1);
        p.setPen(QPen(steel, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shackle);
    } else {
        // For body (5, 7, 6, 4): legs at x = 6 and 9 on rows 5–6, with a bar from x = 7 to 8 on
        // row 4 joining them.
        p.fillRect(QRect(body.x() + 1, body.y() - 2, 1, 2), steel);
        p.fillRect(QRect(body.right() - 1, body.y() - 2, 1, 2), steel);
        p.fillRect(QRect(body.x() + 2, body.y() - 3, w - 4, 1), steel);
    }
    bevelRect(p, body, pal::Butter1, pal::Butter3, pal::Choc3, 0, w >= 8 ? 0.5 : 0);
    const int kx = body.x() + (w - 2) / 2;
    // A 10-wide body puts the 2-pixel keyhole at x + 4, three rows tall; a 6-wide one gets a
    // single row.
    p.fillRect(QRect(kx, body.y() + body.height() / 2 - (w >= 8 ? 1 : 0), 2, w >= 8 ? 3 : 1), pal::Choc3);
}

void motif(QPainter &p, const DocType &d, const QRect &r)
{
    const bool big = r.width() >= 12;
    switch (d.motif) {
    case DocType::Mosaic: {
        // a landscape at half the resolution, enlarged without smoothing
        QImage low = blank((r.width() + 1) / 2, (r.height() + 1) / 2);
        {
            QPainter lp(&low);
            landscape(lp, low.rect());
        }
        // scaled defaults to nearest-neighbour, so each pixel becomes a 2 × 2 block; copy trims
        // any extra row or column, and drawing at the same size adds no smoothing.
        p.drawImage(r, low.scaled(low.width() * 2, low.height() * 2).copy(0, 0, r.width(), r.height()));
        break;
    }
    case DocType::Frames: {
        // frames of an animation, stacked
        const int o = big ? 3 : 2;
        const QRect back = r.adjusted(o, 0, 0, -o), front = r.adjusted(0, o, -o, 0);
        p.fillRect(back, d.dark);
        p.fillRect(back.adjusted(1, 1, -1, -1), mix(d.light, pal::White, 0.5));
        p.fillRect(front, pal::Grey5);
        landscape(p, front.adjusted(1, 1, -1, -1));
        break;
    }
    case DocType::Photo:
        landscape(p, r);
        break;
    case DocType::Shapes:
    case DocType::Curves:
        shapes(p, r, d.motif == DocType::Curves);
        break;
    case DocType::Locked:
        if (big) {
            landscape(p, r);
            padlock(p, QRect(r.x() + 3, r.y() + 5, 10, 7));
        } else {
            padlock(p, QRect(r.x() + 1, r.y() + 3, 6, 4));
        }
        break;
    }
}

QImage document(const DocType &d, int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    prepare(p);
    const bool big = size >= 32;
    const QRect page = big ? QRect(5, 1, 23, 30) : QRect(2, 0, 12, 16);
    sheet(p, page, big ? 6 : 4);
    const QRect art = big ? QRect(8, 6, 16, 12) : QRect(4, 4, 8, 6);
    motif(p, d, art);
    // The band sticks out past both sides of the page: 3–29 against 5–27 at 32.
    const QRect band = big ? QRect(3, 21, 27, 8) : QRect(1, 11, 14, 4);
    bevelRect(p, band, d.light, d.dark, d.dark.darker(130), 0, big ? 0.35 : 0);
    if (big) {
        const int w = pixelTextWidth(d.label);
        // An odd leftover goes to the left: BMP (15 wide) starts at x = 9 with 6 pixels spare on
        // each side; JPG (14 wide) gets 7 left and 6 right.
        pixelText(p, band.x() + (band.width() - w + 1) / 2, band.y() + 2, d.label, pal::White);
    }
    return img;
}

QImage genericFile(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    prepare(p);
    const bool big = size >= 32;
    const QRect page = big ? QRect(5, 1, 23, 30) : QRect(2, 0, 12, 16);
    const QRect in = sheet(p, page, big ? 6 : 4);
    const int step = 2;
    int row = 0;
    // Every second row, down to the inner bottom: 11 lines at 32, 5 at 16.
    for (int y = in.y() + (big ? 3 : 2); y <= in.bottom(); y += step, ++row) {
        // The cut repeats 0, 1, a third, 1, 0, a third, so every third line ends short; at 32 a
        // third is 6 pixels.
        const int cut = (row % 3 == 2) ? in.width() / 3 : (row % 2);
        hline(p, in.x(), in.right() - cut, y, pal::Grey3);
    }
    return img;
}

} // namespace

QImage appIcon(int size, bool night)
{
    // 48 and up are drawn as scaled, tilted prints; smaller sizes take the pixel-set layout.
    return size >= 48 ? appLarge(size, night) : appSmall(size, night);
}

Pictures iconPictures()
{
    Pictures out;
    for (int size : {16, 32, 48, 64, 128, 256})
        out.push_back({QStringLiteral("app/tervolo-%1.png").arg(size), appIcon(size)});
    // the About window's picture alternates with the application icon: the
    // same prints at night
    out.push_back({QStringLiteral("about/picture.png"), appIcon(32, true)});
    // The path is size, then index-name: documents/16/28-bmp.png.
    for (const DocType &d : Docs)
        for (int size : {16, 32})
            out.push_back({QStringLiteral("documents/%1/%2-%3.png").arg(size).arg(d.index).arg(QLatin1String(d.name)),
                           document(d, size)});
    out.push_back({QStringLiteral("file-generic.png"), genericFile(16)});
    out.push_back({QStringLiteral("file-generic-32.png"), genericFile(32)});
    out.push_back({QStringLiteral("pointer-drag.png"), pointerDrag()});
    out.push_back({QStringLiteral("pointer-list.png"), pointerList()});
    return out;
}

} // namespace art
