/*
 * Draws the printer's page with the saved print rectangle, then sizes itself to the page view,
 * even after a failure.
 */
#include "printing/preview_page.h"

#include "printing/page_view.h"
#include "printing/printing_messages.h"

namespace tervolo {

Form8::Form8(const PrintingContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_picture1(new PageView(palette().color(QPalette::Base), this))
{
}

void Form8::Form_Load(int previewZoom)
{
    // Any zoom other than 0 draws at full size.
    const double divisor = previewZoom == 0 ? 3 : 1;
    const auto failure = m_picture1->drawPage(m_context.preview(m_context.printRect(), divisor), m_context.picture());
    setFixedSize(m_picture1->size());
    if (failure)
        reportPrintingError(PrintingStep::PageLoad, *failure);
}

} // namespace tervolo
