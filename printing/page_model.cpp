/*
 * Converts margins between millimetres and twips and works out where the picture lands on the page
 * and on a scaled-down preview. It uses only margins, pixel size and scale.
 */
#include "printing/page_model.h"

#include "libs/runtime/numbers.h"

#include <cmath>
#include <limits>

namespace tervolo {

// 10 mm gives 567, the PageModel default. A product that is not finite, or one outside the range
// of int, gives nothing rather than a clamped value.
std::optional<int> millimetresToTwips(double millimetres)
{
    const double exact = millimetres * TwipsPerMillimetre;
    if (!std::isfinite(exact))
        return std::nullopt;
    const qint64 twips = wholeNumber(exact);
    if (twips < std::numeric_limits<int>::min() || twips > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(twips);
}

int twipsToMillimetres(double twips) { return int(wholeNumber(twips / TwipsPerMillimetre)); }

// For example, a 100 x 50 pixel picture at scale 1.5 measures 3000 x 1500 twips, with its top-left
// corner at the margins.
QRectF printRectangle(int marginLeft, int marginTop, const QSizeF &picturePixels, double scale)
{
    return {double(marginLeft), double(marginTop), picturePixels.width() * scale * PrintTwipsPerPixel,
            picturePixels.height() * scale * PrintTwipsPerPixel};
}

QRectF printRectangle(const PageModel &page, const QSizeF &picturePixels, double scale)
{
    return printRectangle(page.MarginLeft, page.MarginTop, picturePixels, scale);
}

// Position and size are both divided. With divisor 10, a 567-twip margin sits at 56.7, and a 12000
// x 16000 page becomes 1200 x 1600.
PreviewPage previewPage(const QSizeF &pageTwips, const QRectF &printRect, double divisor)
{
    return {pageTwips / divisor, QRectF(printRect.topLeft() / divisor, printRect.size() / divisor)};
}

} // namespace tervolo
