#pragma once

#include "printing/page_model.h"
#include "printing/page_setup_model.h"

#include <QRectF>

namespace tervolo {

class Form1;
class Picture;
class PrintingService;
struct SharedState;

// What the printing windows work with: the main window (its picture, zoom
// and margins in twips), the shared display scale, and the printer with the
// margins in millimetres.
struct PrintingContext {
    Form1 &form;
    SharedState &shared;
    PrintingService &service;

    const Picture &picture() const;
    // The page model as last confirmed.
    PageModel page() const;
    // Where Print puts the picture: at the saved margins, sized by the
    // display scale.
    QRectF printRect() const;
    // The page at 1/divisor in the printer's orientation now, with the
    // picture where `printRect` puts it on the paper.
    PreviewPage preview(const QRectF &printRect, double divisor) const;
    // What the page setup starts from.
    PageSetupStart setupStart() const;
    // The page setup's OK: margins and size factor, all together.
    void commit(const PageSetupChoice &choice) const;
};

} // namespace tervolo
