#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

class QPainter;

namespace tervolo {

class Metafile;

// A loaded picture: pixels, or a metafile that is drawn as vectors at every
// size, on white paper. An empty picture draws nothing and has the size 0 x 0.
// Pixels may have been decoded smaller than the picture (for a fit into a
// window): size() is always the natural size, and drawing maps picture
// pixels onto the fewer decoded ones.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage raster);
    // `raster` decoded from a picture of `naturalSize`, no larger than it.
    Picture(QImage raster, QSize naturalSize);
    explicit Picture(std::shared_ptr<const Metafile> metafile);

    bool isEmpty() const;
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool isMetafile() const { return bool(m_metafile); }
    // The decoded pixels; fewer than size() when isReduced().
    const QImage &raster() const { return m_raster; }
    bool isReduced() const { return !m_metafile && m_raster.size() != m_naturalSize; }

    // Draws the part `source` of the picture (in picture pixels) into `target`.
    void draw(QPainter &painter, const QRectF &target, const QRectF &source) const;
    // Draws the whole picture into `target`.
    void draw(QPainter &painter, const QRectF &target) const;
    // The picture as pixels at its natural size (a metafile is played once);
    // a reduced picture gives its decoded pixels.
    QImage toImage() const;

private:
    QImage m_raster;
    QSize m_naturalSize;
    std::shared_ptr<const Metafile> m_metafile;
};

} // namespace tervolo
