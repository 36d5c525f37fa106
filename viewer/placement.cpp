/*
 * Computes where the picture goes at each zoom level. Fixed levels scale by levelScale and centre
 * on the whole surface. The fit level centres left of the list and shrinks by the larger of two
 * ratios taken against fitArea. finish derives the whole rectangle and the frame, and
 * animationFrameTarget reuses the same scales.
 */
#include "viewer/placement.h"

#include "libs/runtime/numbers.h"
#include "viewer/zoom_ladder.h"

namespace tervolo {
namespace {

QRect madeWhole(const QRectF &r)
{
    return QRect(int(wholeNumber(r.x())), int(wholeNumber(r.y())), int(wholeNumber(r.width())),
                 int(wholeNumber(r.height())));
}

Placement finish(const QRectF &exact, double scale)
{
    Placement p;
    p.exact = exact;
    p.whole = madeWhole(exact);
    // The frame starts 3 pixels outside and spans width + 7, so a 100-wide picture at x 50 gets a
    // frame from 47 to 154.
    p.frame = QRectF(exact.x() - 3, exact.y() - 3, exact.width() + 7, exact.height() + 7);
    p.displayScale = scale;
    return p;
}

// The fit level: centred left of the list, shrunk when it does not fit. A
// usable width or height of 0 or less (a tiny or minimised window) counts as
// fitting, so nothing is divided by zero.
Placement fit(const QSizeF &pic, const ViewGeometry &view)
{
    const double SW = view.surface.width();
    const double SH = view.surface.height();
    const QSizeF usable = fitArea(view);
    const double usableHeight = usable.height();
    const double usableWidth = usable.width();
    const bool room = usableHeight > 0 && usableWidth > 0;
    const double heightRatio = room ? pic.height() / usableHeight : 0;
    const double widthRatio = room ? pic.width() / usableWidth : 0;
    // The larger ratio decides: a 1600x900 picture in an 800x600 area gives 2 against 1.5, so it
    // is halved to 800x450.
    const double ratio = heightRatio > widthRatio ? heightRatio : widthRatio;
    const double centre = (SW - view.listWidth) / 2;
    Placement p;
    if (ratio <= 1) {
        p = finish(QRectF(centre - pic.width() / 2, SH / 2 - pic.height() / 2, pic.width(), pic.height()), 1);
        p.zoomText = QStringLiteral("100%");
    } else {
        p = finish(QRectF(centre - pic.width() / (2 * ratio), SH / 2 - pic.height() / (2 * ratio), pic.width() / ratio,
                          pic.height() / ratio),
                   1 / ratio);
        // The percentage is truncated, so a ratio of 3 shows 33%.
        p.zoomText = QString::number(qint64(100 / ratio)) + QLatin1Char('%');
    }
    p.fitRatio = ratio;
    return p;
}

} // namespace

QSizeF fitArea(const ViewGeometry &view)
{
    // Takes 50 pixels off the width and 20 off the height as margins, so the result can be zero or
    // negative.
    return QSizeF(view.surface.width() - view.listWidth - 50,
                  view.surface.height() - view.toolbarHeight - view.statusBarHeight - 20);
}

double levelScale(int zoomLevel)
{
    switch (zoomLevel) {
    case 1: return 1;
    case 2: return 0.5;
    case 3: return 2;
    case 5: return 0.25;
    case 6: return 4;
    default: return 0;
    }
}

std::optional<QRect> animationFrameTarget(int zoomLevel, double fitRatio, const QRectF &frame, const QSizeF &picture)
{
    // At the fit level the stored fitRatio gives back the scale that fit chose: 1 when the picture
    // fitted, otherwise the ratio's inverse.
    const double scale = zoomLevel == FitLevel ? (fitRatio <= 1 ? 1 : 1 / fitRatio) : levelScale(zoomLevel);
    if (scale == 0)
        return std::nullopt;
    return madeWhole(QRectF(frame.x() + 3, frame.y() + 3, picture.width() * scale, picture.height() * scale));
}

std::optional<Placement> placePicture(int zoomLevel, const QSizeF &picture, const ViewGeometry &view)
{
    if (zoomLevel == FitLevel)
        return fit(picture, view);
    const double scale = levelScale(zoomLevel);
    if (scale == 0)
        return std::nullopt;
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    // Fixed levels centre on the whole surface, ignoring the list and the bars that the fit level
    // leaves out.
    Placement p = finish(QRectF(view.surface.width() / 2 - w / 2, view.surface.height() / 2 - h / 2, w, h), scale);
    if (zoomLevel == 1)
        p.zoomText = QStringLiteral("100%");
    return p;
}

} // namespace tervolo
