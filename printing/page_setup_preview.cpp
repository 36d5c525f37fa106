/*
 * Shows the page at one third with margins and a size factor passed in as arguments rather than
 * the stored ones. Form_Load places the picture with printRectangle, asks the context for the
 * reduced page, sizes the window around it and then draws it; showFrom opens the window only when
 * Form_Load allows it.
 */
#include "printing/page_setup_preview.h"

#include "core/dialog_routines.h"
#include "libs/runtime/numbers.h"
#include "platform/picture/picture.h"
#include "printing/page_view.h"
#include "printing/printing_messages.h"
#include "viewer/main_window.h"

#include <QPushButton>

namespace tervolo {
namespace {

constexpr int PageDivisor = 3;
// In twips, as the window was designed.
constexpr int PageLeft = 360;
constexpr int PageTop = 240;
constexpr int ExtraWidth = 850;
constexpr int ExtraHeight = 1100;
constexpr int ButtonGap = 130;

// Every design size is in twips and is turned into whole pixels before layout.
int pixels(double twips) { return int(wholeNumber(twipsToPixels(twips))); }

} // namespace

Form16::Form16(const PrintingContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_picture1(new PageView(Qt::white, this)),
      m_command1(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Print preview"));
    setFixedBorder(*this, FixedBorder::Dialog);
    m_picture1->move(pixels(PageLeft), pixels(PageTop));
    m_command1->setDefault(true);
    m_command1->resize(80, 26);
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);
}

void Form16::showFrom(QWidget &button, int leftMarginTwips, int topMarginTwips, double pictureScale)
{
    if (Form_Load(leftMarginTwips, topMarginTwips, pictureScale))
        ShowFormZoomed(button, *this);
}

bool Form16::Form_Load(int leftMarginTwips, int topMarginTwips, double pictureScale)
{
    setWindowIcon(m_context.form.windowIcon());
    // The rectangle is built from the arguments, so the preview shows values that the page setup
    // has not committed.
    const QRectF printed =
        printRectangle(leftMarginTwips, topMarginTwips, QSizeF(m_context.picture().size()), pictureScale);
    const PreviewPage page = m_context.preview(printed, PageDivisor);
    const QSize box(pixels(page.page.width()), pixels(page.page.height()));
    // The window is the page plus fixed twip allowances, so its size follows the printer's page
    // and orientation.
    setFixedSize(box.width() + pixels(ExtraWidth), box.height() + pixels(ExtraHeight));
    // The button is centred horizontally and sits ButtonGap below the page's bottom edge, which
    // starts at PageTop.
    m_command1->move(width() / 2 - m_command1->width() / 2, pixels(PageTop) + box.height() + pixels(ButtonGap));
    const auto failure = m_picture1->drawPage(page, m_context.picture());
    if (!failure)
        return true;
    // The failure is reported before the window decides whether to open, so a partly drawn page
    // still comes with a message.
    reportPrintingError(PrintingStep::SetupPreviewLoad, *failure);
    // Out of memory closes the window; after any other failure it opens with
    // the page as far as it was drawn.
    return failure->number() != ErrOutOfMemory;
}

} // namespace tervolo
