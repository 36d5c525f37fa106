/*
 * Reads the printing state from its three owners and writes page setup choices back to them. The
 * millimetre margins and the printer live in the service, the twip margins in the main window's
 * document, and the display scale in the shared state.
 */
#include "printing/printing_context.h"

#include "core/shared_state.h"
#include "printing/printing_service.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

namespace tervolo {

const Picture &PrintingContext::picture() const { return form.Picture2(); }

PageModel PrintingContext::page() const
{
    return {service.PageTopMM, service.PageLeftMM, form.MarginTop(), form.MarginLeft()};
}

QRectF PrintingContext::printRect() const
{
    return printRectangle(page(), QSizeF(picture().size()), shared.DisplayScale);
}

PreviewPage PrintingContext::preview(const QRectF &printRect, double divisor) const
{
    // Print draws from the printable area's corner, while the preview shows the whole sheet, so
    // the rectangle is moved by the printable origin. With an origin of 300, 300 twips, a picture
    // at 1440, 1440 lands at 1740, 1740 on the sheet.
    return previewPage(QSizeF(service.pageTwips()), printRect.translated(service.printableOrigin()), divisor);
}

PageSetupStart PrintingContext::setupStart() const
{
    PageSetupStart start;
    start.pageTwips = service.pageTwips();
    start.orientation = service.orientation();
    start.picturePixels = picture().size();
    start.zoomLevel = form.ZoomLevel();
    start.fitRatio = form.FitRatio();
    start.displayScale = shared.DisplayScale;
    start.page = page();
    return start;
}

void PrintingContext::commit(const PageSetupChoice &choice) const
{
    service.PageTopMM = choice.page.PageTopMM;
    service.PageLeftMM = choice.page.PageLeftMM;
    form.document().setMargins(choice.page.MarginTop, choice.page.MarginLeft);
    shared.DisplayScale = choice.displayScale;
}

} // namespace tervolo
