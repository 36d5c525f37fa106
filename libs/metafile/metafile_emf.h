#pragma once

#include "libs/metafile/metafile_picture.h"

namespace tervolo::metafile {

// Plays the records of an enhanced metafile onto a canvas; used both to
// validate a file (with a store for its bitmaps) and to draw it.
class EmfPlayer {
public:
    EmfPlayer(const Picture &picture, Picture *store, Canvas &canvas)
        : m_picture(picture), m_bitmaps(picture, store), m_canvas(canvas)
    {
    }

    bool run();

private:
    void handle(quint32 type, Reader &r);
    bool state(quint32 type, Reader &r);
    bool mapping(quint32 type, Reader &r);
    bool objects(quint32 type, Reader &r);
    bool paths(quint32 type, Reader &r);
    bool clipping(quint32 type, Reader &r);
    bool shapes(quint32 type, Reader &r);
    bool polys(quint32 type, Reader &r);
    bool bitmaps(quint32 type, Reader &r);

    void createPen(Reader &r, bool extended);
    void createBrush(Reader &r);
    void createPatternBrush(Reader &r);
    void createFont(Reader &r);
    void palette(quint32 type, Reader &r);
    void select(quint32 index);
    std::optional<Brush> brushAt(quint32 index);

    void polyDraw(Reader &r, bool small);
    void text(Reader &r, bool wide);
    void regionPaint(quint32 type, Reader &r);
    void gradientFill(Reader &r);
    void blit(quint32 type, Reader &r);
    const QImage *bitmap(Reader &record, quint32 usage, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                         bool alpha);

    const Picture &m_picture;
    BitmapSource m_bitmaps;
    Canvas &m_canvas;
    Reader m_record;     // the whole current record, for its offsets
    quint32 m_index = 0; // the current record's number
};

// Readers for the EMF field types.
QPointF readPointL(Reader &r);
QPointF readPointS(Reader &r);
QRectF readRectL(Reader &r);
QPolygonF readPoints(Reader &r, qint64 count, bool small);
// RGNDATA: the union of its rectangles.
QPainterPath readRegion(Reader r);

} // namespace tervolo::metafile
