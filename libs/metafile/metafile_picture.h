#pragma once

#include "libs/metafile/metafile_canvas.h"
#include "libs/metafile/metafile_dib.h"
#include "libs/metafile/metafile_reader.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <vector>

namespace tervolo::metafile {

// More records than this and the file is refused: playing is bounded in time.
inline constexpr qsizetype MaxRecords = 1'000'000;
// All the bitmaps of one file together may not decode to more than this.
inline constexpr qint64 MaxTotalBitmapPixels = 2 * MaxBitmapPixels;

struct Record {
    quint32 offset = 0; // from the start of the file
    quint32 size = 0;   // bytes, header included
    quint32 type = 0;
};

// A parsed and validated metafile, ready to play any number of times.
struct Picture {
    bool emf = false;
    QByteArray bytes;
    std::vector<Record> records;
    quint32 headerEnd = 0;    // where the first record starts
    QRectF frame{0, 0, 1, 1}; // device units
    DeviceUnits units;
    double unitsPerInch = 96; // device units, for the natural size (WMF)
    QSize naturalSize{1, 1};
    qsizetype objectSlots = 0;
    DcState initial;
    // Bitmaps decoded while validating, by record number.
    QHash<quint32, QImage> bitmaps;
    qint64 bitmapPixels = 0;

    Reader recordReader(const Record &r) const
    {
        return Reader(reinterpret_cast<const uchar *>(bytes.constData()) + r.offset, r.size);
    }
};

// The bitmaps a record decodes: kept while validating (picture non-null),
// looked up while playing.
class BitmapSource {
public:
    BitmapSource(const Picture &picture, Picture *store) : m_picture(picture), m_store(store) {}
    // The picture of record `index`, decoding it on the validating pass;
    // null when there is none to draw. Refuses the file through the canvas.
    const QImage *get(quint32 index, Canvas &canvas, const std::function<DibResult()> &decode);

private:
    const Picture &m_picture;
    Picture *m_store;
};

bool parseWmf(Picture &picture, QString &error);
void playWmf(const Picture &picture, Canvas &canvas);
bool parseEmf(Picture &picture, QString &error);
void playEmf(const Picture &picture, Canvas &canvas);

} // namespace tervolo::metafile
