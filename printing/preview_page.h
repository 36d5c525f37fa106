#pragma once

#include "printing/printing_context.h"

#include <QWidget>

namespace tervolo {

class PageView;

// The print preview's page: the printer's page at one third or at full size
// with the picture placed by the saved page model.
class Form8 : public QWidget {
    Q_OBJECT
public:
    explicit Form8(const PrintingContext &context, QWidget *parent = nullptr);

    // Draws the page afresh from the model now: at one third for zoom 0, at
    // full size for 1. A failure is reported and leaves the page as far as
    // it was drawn.
    void Form_Load(int previewZoom);

    PageView &Picture1() const { return *m_picture1; }

private:
    PrintingContext m_context;
    PageView *m_picture1;
};

} // namespace tervolo
