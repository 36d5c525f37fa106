/*
 * Builds the logical-to-device transform for a device context state, resolves colour references
 * (including palette indexes), and creates GDI stock objects by index. logicalToDevice puts the
 * world transform first and then a page transform; the page transform comes either from the window
 * and viewport pair (isotropic and anisotropic modes) or from a fixed millimetre size per unit,
 * scaled by the recording device's units. color reads the selected palette only when hasPalette is
 * set.
 */
#include "libs/metafile/metafile_dc.h"

#include <cmath>

namespace tervolo::metafile {
namespace {

// Size of one logical unit in millimetres for the fixed mapping modes.
double millimetresPerUnit(int mode)
{
    switch (mode) {
    case gdi::MmLoMetric: return 0.1;
    case gdi::MmHiMetric: return 0.01;
    case gdi::MmLoEnglish: return 0.254;
    case gdi::MmHiEnglish: return 0.0254;
    case gdi::MmTwips: return 25.4 / 1440;
    default: return 0;
    }
}

// A zero extent would divide by zero, so that axis keeps a scale of 1 instead.
double ratio(double num, double den) { return den == 0 ? 1.0 : num / den; }

} // namespace

// Example, anisotropic: window org (100,0), window ext (200,200), viewport org (0,0), viewport ext
// (400,-400) give sx=2, sy=-2, dx=-200, so logical (100,50) maps to device (0,-100). MmText falls
// through both branches (millimetresPerUnit gives 0), so one logical unit is one device unit.
QTransform DcState::logicalToDevice(const DeviceUnits &units) const
{
    double sx = 1, sy = 1;
    if (mapMode == gdi::MmIsotropic || mapMode == gdi::MmAnisotropic) {
        sx = ratio(viewportExt.x(), windowExt.x());
        sy = ratio(viewportExt.y(), windowExt.y());
        if (mapMode == gdi::MmIsotropic) {
            // Both axes take the smaller scale, each keeping its direction.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    } else if (const double mm = millimetresPerUnit(mapMode); mm > 0) {
        // Example: MmLoMetric on a 96-per-inch device gives 0.1 × 3.7795, about 0.378 device units
        // per logical unit.
        sx = mm * units.perMmX;
        sy = -mm * units.perMmY; // y grows upward in these modes
    }
    const QTransform page(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
    return world * page;
}

QColor DcState::color(quint32 colorRef) const
{
    // PALETTEINDEX: the low word picks an entry of the selected palette.
    if ((colorRef >> 24) == 1) {
        const quint32 index = colorRef & 0xFFFF;
        // With no palette selected, or an index past its end, the colour is black.
        if (hasPalette && index < quint32(palette.colors.size()))
            return QColor::fromRgb(palette.colors.at(index));
        return Qt::black;
    }
    // A COLORREF keeps red in the low byte, then green, then blue; any top byte other than 1 is
    // ignored.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

GdiObject stockObject(quint32 index)
{
    const auto solid = [](quint32 rgb) { return Brush{gdi::BsSolid, rgb, 0, {}}; };
    const auto pen = [](int style, quint32 rgb) {
        Pen p;
        p.style = style;
        p.color = rgb;
        return p;
    };
    // The top bit flags a stock index in the records, so it is masked off here. Index 9 and
    // anything above 19 give an empty object.
    switch (index & 0x7FFFFFFF) {
    case 0: return solid(0xFFFFFF);
    case 1: return solid(0xC0C0C0);
    case 2: return solid(0x808080);
    case 3: return solid(0x404040);
    case 4: return solid(0x000000);
    case 5: return Brush{gdi::BsNull, 0, 0, {}};
    case 6: return pen(gdi::PsSolid, 0xFFFFFF);
    case 7: return pen(gdi::PsSolid, 0);
    case 8: return pen(gdi::PsNull, 0);
    case 10:
    case 11:
    case 16: {
        Font f;
        f.pitchAndFamily = 0x31; // fixed pitch, modern
        f.face = QStringLiteral("Courier New");
        return f;
    }
    case 12:
    case 13:
    case 14:
    case 17: {
        Font f;
        f.face = QStringLiteral("Sans Serif");
        return f;
    }
    case 15: return Palette{};
    case 18: return solid(0xFFFFFF);      // DC brush
    case 19: return pen(gdi::PsSolid, 0); // DC pen
    default: return std::monostate{};
    }
}

} // namespace tervolo::metafile
