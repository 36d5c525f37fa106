/*
 * Holds the page setup's state without a window: two margin texts, the orientation set against the
 * one at opening, and the size factor with its two enable flags. The texts are parsed only when a
 * step, a redraw or accept() reads them, so each of these sees the latest edit. The stepper ranges
 * come from the picture's size on paper and from the page, and accept() checks every field before
 * it hands back a choice.
 */
#include "printing/page_setup_model.h"

#include "libs/runtime/numbers.h"
#include "libs/runtime/runtime_error.h"
#include "viewer/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervolo {
namespace {

constexpr qint64 IntMin = std::numeric_limits<int>::min();
constexpr qint64 IntMax = std::numeric_limits<int>::max();

// Narrows to int by clamping at the int limits instead of wrapping, so 3000000000 becomes
// 2147483647.
int saturated(qint64 value) { return int(std::clamp(value, IntMin, IntMax)); }

// The pixels at the zoom factor are made whole first and only then turned into millimetres on
// paper; for example, 300 pixels at factor 1 give 300 / 56.7 × 20 ≈ 105.8 before the second
// rounding.
int onPaperMM(int pixels, double factor)
{
    const qint64 scaled = wholeNumber(pixels * factor);
    return saturated(wholeNumber(scaled / TwipsPerMillimetre * PrintTwipsPerPixel));
}

// OK keeps the limits of the 16-bit fields the margins have always been
// stored in (32767 mm, and 32767 twips, about 577.9 mm), although the
// arithmetic around them is 32-bit: a larger margin prints an empty page.
constexpr qint64 ShortMin = std::numeric_limits<qint16>::min();
constexpr qint64 ShortMax = std::numeric_limits<qint16>::max();

// The number at the start of a box. One beyond a double's range is an
// infinity, so that it counts as past every limit rather than as 0.
double typedNumber(const QString &text) { return prefixParseWithOverflow(text); }

// A typed number made whole; an infinity as the largest whole number.
qint64 typedWhole(double value)
{
    if (std::isinf(value))
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return wholeNumber(value);
}

// Anything outside the 16-bit range throws ErrOverflow: 577 mm gives 577 × 56.7 ≈ 32716 twips and
// passes, while 600 mm gives 34020 and throws.
int checkedShort(double value)
{
    const qint64 whole = typedWhole(value);
    if (whole < ShortMin || whole > ShortMax)
        throw RuntimeError(ErrOverflow);
    return int(whole);
}

int drawnTwips(const QString &text)
{
    const double millimetres = typedNumber(text);
    // When millimetresToTwips gives no value, the margin saturates by the sign of the typed
    // number, so a huge margin still draws instead of failing.
    return millimetresToTwips(millimetres).value_or(millimetres < 0 ? int(IntMin) : int(IntMax));
}

} // namespace

double zoomLevelFactor(int zoomLevel, double fitRatio)
{
    // A fitRatio of 2 gives 0.5, and a ratio at or below 1 keeps the factor at 1.
    if (zoomLevel == 4)
        return fitRatio > 1 ? 1 / fitRatio : 1;
    return levelScale(zoomLevel);
}

QSize pictureSizeOnPaperMM(const QSize &picturePixels, int zoomLevel, double fitRatio)
{
    const double factor = zoomLevelFactor(zoomLevel, fitRatio);
    return {onPaperMM(picturePixels.width(), factor), onPaperMM(picturePixels.height(), factor)};
}

PageSetupModel::PageSetupModel(const PageSetupStart &start)
    : m_pageTwips(start.pageTwips), m_savedOrientation(start.orientation), m_orientation(start.orientation),
      m_picturePixels(start.picturePixels),
      m_pictureMM(pictureSizeOnPaperMM(start.picturePixels, start.zoomLevel, start.fitRatio)),
      m_scale(start.displayScale), m_topText(QString::number(start.page.PageTopMM)),
      m_leftText(QString::number(start.page.PageLeftMM))
{
}

QString PageSetupModel::text(MarginField field) const { return field == MarginField::Top ? m_topText : m_leftText; }

void PageSetupModel::setText(MarginField field, const QString &text)
{
    (field == MarginField::Top ? m_topText : m_leftText) = text;
}

QSize PageSetupModel::pageTwips() const
{
    return m_orientation == m_savedOrientation ? m_pageTwips : m_pageTwips.transposed();
}

StepperRange PageSetupModel::range(Stepper stepper) const
{
    // The fine steppers follow the orientation; the coarse ones keep the page
    // as it was at opening.
    const QSize live = pageTwips();
    switch (stepper) {
    // The minimum is the picture's negative size, so the picture can be pushed off the page by up
    // to its whole extent.
    case Stepper::TopFine: return {-m_pictureMM.height(), twipsToMillimetres(live.height()), 1};
    case Stepper::TopCoarse: return {-m_pictureMM.height(), twipsToMillimetres(m_pageTwips.height()), TopCoarseStep};
    case Stepper::LeftFine: return {-m_pictureMM.width(), twipsToMillimetres(live.width()), 1};
    case Stepper::LeftCoarse: return {-m_pictureMM.width(), twipsToMillimetres(m_pageTwips.width()), LeftCoarseStep};
    }
    return {};
}

bool PageSetupModel::step(Stepper stepper, int direction)
{
    const StepperRange r = range(stepper);
    const MarginField field =
        stepper == Stepper::TopFine || stepper == Stepper::TopCoarse ? MarginField::Top : MarginField::Left;
    // Each step starts from the box's current text, so a number typed since the last step is
    // honoured.
    const qint64 current = typedWhole(typedNumber(text(field)));
    if (current < r.minimum || current > r.maximum)
        return false;
    // The 64-bit sum cannot overflow, and the clamp stops at the range ends: a top coarse step of
    // +10 from 95 with a maximum of 100 lands on 100.
    const qint64 target = std::clamp<qint64>(current + qint64(direction) * r.increment, r.minimum, r.maximum);
    const QString newText = QString::number(target);
    // Stepping up from the maximum leaves the text unchanged, so false tells the window that there
    // is nothing to redraw.
    if (newText == text(field))
        return false;
    setText(field, newText);
    return true;
}

void PageSetupModel::setOrientation(PageOrientation orientation) { m_orientation = orientation; }

bool PageSetupModel::smaller()
{
    // The negated test also refuses a NaN factor. From 0.5 a click lands on 0.25 and disables the
    // button; from 0.25 the click is refused.
    if (!(m_scale >= 0.5))
        return false;
    m_largerEnabled = true;
    m_scale -= ScaleStep;
    if (m_scale < 0.5)
        m_smallerEnabled = false;
    return true;
}

bool PageSetupModel::larger()
{
    // 3.75 steps to 4.0 and disables the button; 4.0 is refused.
    if (!(m_scale <= 3.75))
        return false;
    m_smallerEnabled = true;
    m_scale += ScaleStep;
    if (m_scale > 3.75)
        m_largerEnabled = false;
    return true;
}

int PageSetupModel::topMarginTwips() const { return drawnTwips(m_topText); }

int PageSetupModel::leftMarginTwips() const { return drawnTwips(m_leftText); }

QRectF PageSetupModel::pictureRect() const
{
    return printRectangle(leftMarginTwips(), topMarginTwips(), QSizeF(m_picturePixels), m_scale);
}

PageSetupChoice PageSetupModel::accept() const
{
    // The choice is local and all four fields are checked before it is returned, so an overflow in
    // any one of them commits nothing.
    const double top = typedNumber(m_topText);
    const double left = typedNumber(m_leftText);
    PageSetupChoice choice;
    choice.page.PageTopMM = checkedShort(top);
    choice.page.PageLeftMM = checkedShort(left);
    // The twips come from the typed millimetres, not the rounded ones, and are checked on their
    // own: 578 mm fits the millimetre field but 578 × 56.7 ≈ 32773 twips throws.
    choice.page.MarginTop = checkedShort(top * TwipsPerMillimetre);
    choice.page.MarginLeft = checkedShort(left * TwipsPerMillimetre);
    choice.displayScale = m_scale;
    return choice;
}

} // namespace tervolo
