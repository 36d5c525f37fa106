#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>

class QPainter;

namespace tervolo {

class Metafile;

// A loaded picture: pixels, or a metafile that is drawn as vectors at every
// size, on white paper. An empty picture draws nothing and has the size 0 x 0.
// Pixels may have been decoded smaller than the picture (for a fit into a
// window): size() is always the natural size, and drawing maps picture
// pixels onto the fewer decoded ones. Copies share their pixels, also those
// decoded later, so a picture is never held twice.
class Picture {
public:
    // Decodes the picture again for a box (empty: every pixel), as the loader
    // does for a request; the pixels, or a null image when the source is gone
    // or has changed since.
    using Redecode = std::function<QImage(QSize box)>;

    Picture() = default;
    explicit Picture(QImage raster);
    // `raster` decoded from a picture of `naturalSize`, no larger than it;
    // `redecode` gives the pixels it lacks when a use needs more.
    Picture(QImage raster, QSize naturalSize, Redecode redecode = {});
    explicit Picture(std::shared_ptr<const Metafile> metafile);

    bool isEmpty() const;
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool isMetafile() const { return bool(m_metafile); }
    // The decoded pixels; fewer than size() when isReduced(). Drawing and
    // every use that needs the picture's own pixels go through pixelsFor()
    // or toImage() instead.
    const QImage &raster() const;
    bool isReduced() const;

    // Makes sure the raster has the pixels to draw the picture at `drawn`
    // size: a reduced picture is decoded again, at the smallest reduction
    // that covers it (every pixel when it needs them all), and keeps what it
    // decoded for as long as it lives. False when more pixels were needed
    // and could not be had; the fewer pixels stay and still draw.
    bool pixelsFor(const QSizeF &drawn) const;

    // Draws the part `source` of the picture (in picture pixels) into `target`.
    void draw(QPainter &painter, const QRectF &target, const QRectF &source) const;
    // Draws the whole picture into `target`.
    void draw(QPainter &painter, const QRectF &target) const;
    // The picture's every pixel, at its natural size: the one call for a
    // copy, a print, the wallpaper or a thumbnail. A reduced picture is
    // decoded whole the first time and keeps those pixels; a metafile is
    // played once.
    QImage toImage() const;

private:
    // Decodes again for `box`; false when no more pixels came.
    bool decodeMore(QSize box) const;

    struct Pixels {
        QImage raster;
        QSize naturalSize;
        Redecode redecode;
    };
    std::shared_ptr<Pixels> m_pixels;
    std::shared_ptr<const Metafile> m_metafile;
};

} // namespace tervolo
