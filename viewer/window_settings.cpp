/*
 * Turns the stored window texts into typed settings, and back into texts for storing. Every number
 * goes through strictNumber, which accepts only what fits a float and rounds it to single
 * precision, matching singleText on the way out. Whole values are rounded and then range-checked,
 * sizes must be positive, and anything rejected stays nullopt so that callers such as
 * storedClientSize fall back to the design.
 */
#include "viewer/window_settings.h"

#include "libs/runtime/numbers.h"

#include <cmath>
#include <limits>

namespace tervolo {
namespace {

std::optional<double> strictNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Infinities, NaN and anything beyond the largest float are rejected rather than turned into
    // infinity by the cast below.
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    // The round trip keeps only single precision: "0.1" becomes 0.100000001490116.
    return double(float(value));
}

std::optional<qint64> strictWhole(const QString &text, qint64 low, qint64 high)
{
    const auto number = strictNumber(text);
    if (!number)
        return std::nullopt;
    // The range is checked after rounding, so "65535.4" gives 65535 and is accepted, while "0.4"
    // gives 0 and fails.
    const qint64 whole = wholeNumber(*number);
    if (whole < low || whole > high)
        return std::nullopt;
    return whole;
}

std::optional<double> positiveSize(const QString &text)
{
    const auto number = strictNumber(text);
    // Zero and negative sizes count as not stored.
    return number && *number > 0 ? number : std::nullopt;
}

} // namespace

WindowSettings parseWindowSettings(const StoredWindowTexts &texts)
{
    WindowSettings s;
    s.width = positiveSize(texts.width);
    s.height = positiveSize(texts.height);
    s.top = strictNumber(texts.top);
    s.left = strictNumber(texts.left);
    if (const auto interval = strictWhole(texts.slideInterval, 1, 65535))
        s.slideInterval = int(*interval);
    if (const auto color = strictWhole(texts.backColor, 0, 0xFFFFFF))
        s.backColor = quint32(*color);
    // An empty text leaves inDir unset.
    if (!texts.inDir.isEmpty())
        s.inDir = texts.inDir;
    return s;
}

std::pair<double, double> placeOnScreen(double leftTwips, double topTwips, const QRect &workArea)
{
    const float right = float(workArea.x() + workArea.width());
    const float bottom = float(workArea.y() + workArea.height());
    const float left = float(leftTwips);
    const float top = float(topTwips);
    // The left is divided by 15 before the comparison: with a work area from 0 to 1920, the limit
    // is 1440, so 21600 stays while 21615 becomes 0.
    const bool leftOk = left / 15 <= right * 3 / 4 && left >= 0;
    const bool topOk = top / 15 <= bottom * 3 / 4 && top >= 0;
    // The original doubles are returned, not their float copies.
    return {leftOk ? leftTwips : 0.0, topOk ? topTwips : 0.0};
}

// Seven significant digits after float rounding: 10815 gives "10815".
QString singleText(double value) { return QString::number(double(float(value)), 'g', 7); }

std::vector<std::pair<QString, QString>> windowSettingsToStore(double width, double height, int slideInterval,
                                                               quint32 backColor, double top, double left,
                                                               const QString &inDir)
{
    return {
        {QStringLiteral("Window Width"), singleText(width)},
        {QStringLiteral("Window Height"), singleText(height)},
        {QStringLiteral("Slide interval"), QString::number(slideInterval)},
        {QStringLiteral("Back color"), QString::number(backColor)},
        {QStringLiteral("Window Top"), singleText(top)},
        {QStringLiteral("Window Left"), singleText(left)},
        {QStringLiteral("InDir"), inDir},
    };
}

QSize storedClientSize(const WindowSettings &settings)
{
    // Width and height fall back separately, so a stored width alone keeps the design height.
    QSize size = DesignClientSize;
    if (settings.width)
        size.setWidth(int(wholeNumber(twipsToPixels(*settings.width))));
    if (settings.height)
        size.setHeight(int(wholeNumber(twipsToPixels(*settings.height))));
    return size;
}

} // namespace tervolo
