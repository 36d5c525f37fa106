#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace tervolo {

// The main window's stored settings, as texts read from the registry.
struct StoredWindowTexts {
    QString width, slideInterval, backColor, height, top, inDir, left;
};

// What of them applies: each value only when its text is a valid number for
// it. An interval outside 1..65535 (0 would spin the timer) and a colour
// outside 0..0xFFFFFF are not applied either.
struct WindowSettings {
    std::optional<double> width, height, top, left; // twips
    std::optional<int> slideInterval;               // milliseconds
    std::optional<quint32> backColor;               // 0x00BBGGRR
    std::optional<QString> inDir;
};

WindowSettings parseWindowSettings(const StoredWindowTexts &texts);

// The main window's client area as designed: 10815 x 7860 twips.
inline constexpr QSize DesignClientSize(721, 524);
// The client size that the stored width and height give, in pixels; the
// design's where they say nothing.
QSize storedClientSize(const WindowSettings &settings);

// Keeps a window's corner on the screen: a left (top) that is negative or
// beyond three quarters of the work area's right (bottom) coordinate becomes 0.
// Positions in twips; the work area in pixels.
std::pair<double, double> placeOnScreen(double leftTwips, double topTwips, const QRect &workArea);

// The registry names and texts, in the order they are written.
std::vector<std::pair<QString, QString>> windowSettingsToStore(double width, double height, int slideInterval,
                                                               quint32 backColor, double top, double left,
                                                               const QString &inDir);

// The text of a single-precision number as the program stores it.
QString singleText(double value);

} // namespace tervolo
