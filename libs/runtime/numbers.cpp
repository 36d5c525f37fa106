/*
 * Numeric helpers for the runtime. They round doubles half to even and clamp them to 64-bit
 * integers, write signed numbers as text, read a leading number out of a string, scale twips to
 * pixels, and pack colours as 0x00BBGGRR. wholeNumber builds on roundHalfEven. The two public
 * parse functions share one parser; they differ only in what an out-of-range number yields, and
 * pastLargestDouble decides which way it fell out of range.
 */
#include "libs/runtime/numbers.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace tervolo {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The rounding mode is
// set for this thread and stays set after the call.
double roundHalfEven(double value)
{
    // nearbyint honours the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure of it rather than trust it.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    return std::nearbyint(value);
}

qint64 wholeNumber(double value)
{
    const double rounded = roundHalfEven(value);
    // NaN and both infinities come out as 0, not as a clamped bound.
    if (!std::isfinite(rounded))
        return 0;
    // Anything at or beyond ±9.2e18 saturates to the qint64 bounds, which keeps the cast below
    // within range.
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

QString numberText(qint64 value)
{
    const QString digits = QString::number(value);
    // -7 gives "-7", while 7 gives " 7" and 0 gives " 0".
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

namespace {

// Qt reads a number beyond a double's range as no number. Whether it was too
// large or too small shows in the place of its first significant digit plus
// its exponent: past about 308 one way or the other, never near 0.
bool pastLargestDouble(const QByteArray &number)
{
    // Called only once Qt has refused the text or read it as infinite. Traced: "1.5e309" has one
    // digit before the point and exponent 309, so 0+309 > 0 and it is too large. "0.001e-400"
    // finds its first nonzero digit at place -3, and -3-400 is not above 0, so it is too small.
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = number.left(e < 0 ? number.size() : e);
    qint64 exponent = 0;
    if (e >= 0) {
        const QByteArray written = number.mid(e + 1);
        for (const char c : written) {
            if (c >= '0' && c <= '9')
                exponent = qMin<qint64>(exponent * 10 + (c - '0'), 1'000'000);
        }
        if (written.startsWith('-'))
            exponent = -exponent;
    }
    qint64 place = 0; // of the first significant digit, 0 for the units
    bool beforePoint = true;
    qint64 digitsBeforePoint = 0;
    for (const char c : mantissa) {
        if (c == '.') {
            beforePoint = false;
            continue;
        }
        if (c < '0' || c > '9')
            continue;
        if (beforePoint) {
            if (c != '0' || digitsBeforePoint > 0)
                ++digitsBeforePoint;
            continue;
        }
        if (digitsBeforePoint > 0)
            break;
        --place;
        if (c != '0')
            return place + exponent > 0;
    }
    if (digitsBeforePoint == 0)
        return false; // all zeros: no size at all
    return digitsBeforePoint - 1 + exponent > 0;
}

// Traced: "  -3.5e2xyz" collects "-3.5e2" and gives -350. An exponent is kept only with at least
// one digit, so "12e" reads as 12 and "1e+" as 1. A sign or point with no digit, as in "-.e5",
// gives 0. Only spaces and tabs count as leading blanks.
double parsePrefix(const QString &text, bool keepOverflow)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QByteArray number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += char(text[i++].unicode());
    const auto isDigit = [&](qsizetype at) {
        return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    bool anyDigit = false;
    while (isDigit(i)) {
        number += char(text[i++].unicode());
        anyDigit = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (isDigit(i)) {
            number += char(text[i++].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += char(text[j++].unicode());
        if (isDigit(j)) {
            while (isDigit(j))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    // With keepOverflow, "1e400" becomes +infinity and "-1e400" becomes -infinity, while "1e-400"
    // still gives 0.
    if (keepOverflow && pastLargestDouble(number))
        return number.startsWith('-') ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
    return 0.0;
}

} // namespace

double prefixParse(const QString &text) { return parsePrefix(text, false); }

double prefixParseWithOverflow(const QString &text) { return parsePrefix(text, true); }

// At 15 twips per pixel, 30 twips are 2 pixels.
double twipsToPixels(double twips) { return twips / TwipsPerPixel; }
double pixelsToTwips(double pixels) { return pixels * TwipsPerPixel; }

QColor colorFromNumber(quint32 number)
{
    // Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue; the top byte is
    // ignored.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

quint32 colorNumber(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace tervolo
