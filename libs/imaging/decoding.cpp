#include "libs/imaging/decoding.h"

#include <algorithm>

namespace tervolo::imaging {

int largestReduction(QSize natural, QSize box)
{
    if (box.isEmpty() || natural.isEmpty())
        return 1;
    // Reduced by k the picture covers its fit when k <= natural / box on
    // either axis: the fit is bound by the tighter axis.
    const qint64 reduction = std::max(natural.width() / box.width(), natural.height() / box.height());
    return int(std::clamp<qint64>(reduction, 1, 4096));
}

} // namespace tervolo::imaging
