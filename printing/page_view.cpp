/*
 * Draws a preview page into an off-screen image and paints the widget from that image. drawPage
 * turns RuntimeErrors and allocation failures thrown by drawPicture into a returned error, so each
 * caller decides what to do with a failed page.
 */
#include "printing/page_view.h"

#include "libs/runtime/numbers.h"
#include "libs/runtime/runtime_error.h"
#include "printing/printed_picture.h"

#include <QPainter>

#include <new>

namespace tervolo {

PageView::PageView(const QColor &paper, QWidget *parent) : QWidget(parent), m_paper(paper) {}

std::optional<RuntimeError> PageView::drawPage(const PreviewPage &page, const Picture &picture)
{
    try {
        drawPicture(page, picture);
    } catch (const RuntimeError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return RuntimeError(ErrOutOfMemory);
    }
    return std::nullopt;
}

void PageView::drawPicture(const PreviewPage &page, const Picture &picture)
{
    const QSize size(int(wholeNumber(twipsToPixels(page.page.width()))),
                     int(wholeNumber(twipsToPixels(page.page.height()))));
    resize(size);
    update();
    // The image is never smaller than 1 × 1, so a page that rounds to zero pixels still yields a
    // usable image.
    QImage canvas(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(m_paper);
    // The blank paper is stored before painting. Under Qt's implicit sharing, painting detaches
    // the local copy, so if painting throws, the view keeps the blank page.
    m_canvas = canvas;
    if (picture.isEmpty())
        return;
    const QRectF target(twipsToPixels(page.picture.x()), twipsToPixels(page.picture.y()),
                        twipsToPixels(page.picture.width()), twipsToPixels(page.picture.height()));
    if (wholeNumber(target.width()) < 1 || wholeNumber(target.height()) < 1)
        throw RuntimeError(ErrInvalidArgument);
    QPainter painter(&canvas);
    paintPrintedPicture(painter, picture, target);
    painter.end();
    // Only this second assignment publishes the painted picture.
    m_canvas = canvas;
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas);
}

} // namespace tervolo
