#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace tervolo {

// Numbers made whole go to the nearest integer, halves to the even neighbour.
double roundHalfEven(double value);
qint64 wholeNumber(double value);

// The signed-number text: a blank before a value that is not negative.
QString numberText(qint64 value);

// Reads the longest number at the start of the text (leading blanks, sign,
// digits, point, exponent) in the C locale; no number gives 0, and so does
// one beyond a double's range.
double prefixParse(const QString &text);
// The same, but a number too large for a double is plus or minus infinity,
// for a reader whose own limits must refuse it (one too small is 0).
double prefixParseWithOverflow(const QString &text);

inline constexpr int TwipsPerPixel = 15;
double twipsToPixels(double twips);
double pixelsToTwips(double pixels);

// Colour numbers are 0x00BBGGRR.
QColor colorFromNumber(quint32 number);
quint32 colorNumber(const QColor &color);

} // namespace tervolo
