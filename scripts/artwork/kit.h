// Shared drawing kit of the artwork generator: one palette, one light source
// (top left) and the helpers that keep small pictures on the pixel grid.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <cmath>

namespace art {

// The palette: three shades per hue, light to dark, plus the greys.
namespace pal {
inline const QColor Butter1{0xfc, 0xe9, 0x4f}, Butter2{0xed, 0xd4, 0x00}, Butter3{0xc4, 0xa0, 0x00};
inline const QColor Orange1{0xfc, 0xaf, 0x3e}, Orange2{0xf5, 0x79, 0x00}, Orange3{0xce, 0x5c, 0x00};
inline const QColor Choc1{0xe9, 0xb9, 0x6e}, Choc2{0xc1, 0x7d, 0x11}, Choc3{0x8f, 0x59, 0x02};
inline const QColor Green1{0x8a, 0xe2, 0x34}, Green2{0x73, 0xd2, 0x16}, Green3{0x4e, 0x9a, 0x06};
inline const QColor Blue1{0x72, 0x9f, 0xcf}, Blue2{0x34, 0x65, 0xa4}, Blue3{0x20, 0x4a, 0x87};
inline const QColor Plum1{0xad, 0x7f, 0xa8}, Plum2{0x75, 0x50, 0x7b}, Plum3{0x5c, 0x35, 0x66};
inline const QColor Red1{0xef, 0x29, 0x29}, Red2{0xcc, 0x00, 0x00}, Red3{0xa4, 0x00, 0x00};
inline const QColor Grey1{0xee, 0xee, 0xec}, Grey2{0xd3, 0xd7, 0xcf}, Grey3{0xba, 0xbd, 0xb6};
inline const QColor Grey4{0x88, 0x8a, 0x85}, Grey5{0x55, 0x57, 0x53}, Grey6{0x2e, 0x34, 0x36};
inline const QColor Teal1{0x7f, 0xd3, 0xd0}, Teal2{0x2a, 0xa1, 0x98}, Teal3{0x1b, 0x6f, 0x6a};
inline const QColor Sky1{0xd6, 0xe8, 0xfa}, Sky2{0x8c, 0xbb, 0xec}, Sky3{0x4f, 0x8f, 0xd6};
inline const QColor Night1{0x2c, 0x4a, 0x7e}, Night2{0x17, 0x27, 0x4a}, Night3{0x0b, 0x14, 0x28};
inline const QColor White{0xff, 0xff, 0xff}, Black{0x00, 0x00, 0x00};
} // namespace pal

QColor mix(const QColor &a, const QColor &b, double t);
QColor alpha(const QColor &c, double a);

// A transparent picture with a painter set up for antialiased drawing.
QImage blank(int w, int h, const QColor &fill = Qt::transparent);
void prepare(QPainter &p);

// Coordinates of a 16-unit design grid mapped onto a picture of side s and
// snapped to whole pixels, so that every size gets crisp edges of its own.
struct Grid {
    int s;
    int p(double v) const { return int(std::floor(v * s / 16.0 + 0.5)); }
    QRect r(double x0, double y0, double x1, double y1) const
    {
        return QRect(p(x0), p(y0), p(x1) - p(x0), p(y1) - p(y0));
    }
    bool small() const { return s <= 13; }
    bool large() const { return s >= 25; }
};

// The path of a 1-pixel stroke along the outermost pixels of r.
QRectF strokeRect(const QRect &r);

// A filled shape lit from above: gradient fill, 1-pixel outline, and a
// 1-pixel inner highlight when the shape is large enough to hold one.
void bevelRect(QPainter &p, const QRect &r, const QColor &light, const QColor &dark,
               const QColor &line, double radius = 0, double highlight = 0.45);
void bevelEllipse(QPainter &p, const QRect &r, const QColor &light, const QColor &dark,
                  const QColor &line, double highlight = 0.45);
void bevelPath(QPainter &p, const QPainterPath &path, const QRectF &bounds, const QColor &light,
               const QColor &dark, const QColor &line);

// Solid pixels, for the details that antialiasing would blur.
void dot(QPainter &p, int x, int y, const QColor &c);
void hline(QPainter &p, int x0, int x1, int y, const QColor &c);
void vline(QPainter &p, int x, int y0, int y1, const QColor &c);

// A landscape photograph filling r: sky, sun, hills. Night turns the sun into
// a moon over a dark sky with stars.
void landscape(QPainter &p, const QRect &r, bool night = false);
// The same hills against an evening sky, for the print behind another.
void sunset(QPainter &p, const QRect &r, bool night = false);

// A sheet of paper with its top right corner folded; returns the area inside
// its margins.
QRect sheet(QPainter &p, const QRect &r, int fold);

// Upper-case letters of a 5-pixel-high font, for the labels of tiny icons.
int pixelTextWidth(const char *text);
void pixelText(QPainter &p, int x, int y, const char *text, const QColor &c);

} // namespace art
