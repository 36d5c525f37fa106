/*
 * Holds one high-resolution printer, made on first use, and answers page questions from its
 * current layout, so the printer, paper and orientation chosen once persist for later jobs. The
 * probe asks the test hook when one is set, and otherwise asks what Qt offers.
 */
#include "printing/printing_service.h"

#include "libs/runtime/numbers.h"
#include "libs/runtime/runtime_error.h"
#include "printing/printing_messages.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace tervolo {
namespace {

// Twenty twips make a point, so a 612 by 792 point sheet is 12240 by 15840 twips.
constexpr double TwipsPerPoint = 20;

bool qtOffersAPrinter()
{
    // Qt's print dialog offers printing to a PDF file wherever it exists, so
    // only a build without it has to find an installed printer.
#if QT_CONFIG(printdialog)
    return true;
#else
    return !QPrinterInfo::availablePrinters().isEmpty();
#endif
}

} // namespace

PrintingService::PrintingService(QObject *parent) : QObject(parent) {}

PrintingService::~PrintingService() = default;

QPrinter &PrintingService::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void PrintingService::probe() const
{
    // A set hook replaces Qt's answer entirely.
    if (!(m_offered ? m_offered() : qtOffersAPrinter()))
        throw noPrinterError();
}

QSize PrintingService::pageTwips()
{
    // The full rectangle is the whole sheet, its margins included.
    const QSizeF points = printer().pageLayout().fullRect(QPageLayout::Point).size();
    return {int(wholeNumber(points.width() * TwipsPerPoint)), int(wholeNumber(points.height() * TwipsPerPoint))};
}

QPointF PrintingService::printableOrigin() { return tervolo::printableOrigin(printer().pageLayout()); }

PageOrientation PrintingService::orientation()
{
    // Any orientation but landscape reads as portrait.
    return printer().pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                          : PageOrientation::Portrait;
}

void PrintingService::setOrientation(PageOrientation orientation)
{
    printer().setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

} // namespace tervolo
