#pragma once

#include "libs/runtime/runtime_error.h"
#include "printing/page_model.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace tervolo {

class Picture;

// A page drawn small or at full size (the page setup's and the previews'
// picture box). It keeps what was drawn and repaints from it, since the page
// is drawn before the window shows.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(const QColor &paper, QWidget *parent = nullptr);

    // Sizes the box to the page (15 twips a pixel) and draws the paper, then
    // the picture on it; an empty picture leaves the paper blank. A failure
    // comes back and leaves the page as far as it was drawn: error 5 for a
    // picture that would cover less than a pixel.
    std::optional<RuntimeError> drawPage(const PreviewPage &page, const Picture &picture);
    const QImage &canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawPicture(const PreviewPage &page, const Picture &picture);

    QColor m_paper;
    QImage m_canvas;
};

} // namespace tervolo
