/*
 * Writes EMF and WMF files through libuemf into a temporary folder and reads them back. It also
 * has helpers that play a metafile through the program's Metafile parser into an image and count
 * the pixels near a colour. A builder writes its header when constructed, takes records through
 * add and its pen, brush, select and remove calls, and hands back the bytes from finish. pen and
 * brush take their indexes from libuemf's handle table, and select and remove take those indexes.
 * The destructor frees whatever finish has not.
 */
#include "support/metafile/metafile_fixtures.h"

#include "libs/metafile/metafile.h"

#include <QFile>
#include <QPainter>

#include <cstdlib>

namespace tervolo::test {
namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

U_COLORREF rgb(int red, int green, int blue) { return colorref3_set(uint8_t(red), uint8_t(green), uint8_t(blue)); }

U_RECTL rectL(int left, int top, int right, int bottom)
{
    return rectl_set(point32_set(left, top), point32_set(right, bottom));
}

U_RECT16 rect16(int left, int top, int right, int bottom)
{
    // Values outside the int16 range are cut down by the casts.
    return U_RECT16_set(point16_set(int16_t(left), int16_t(top)), point16_set(int16_t(right), int16_t(bottom)));
}

Dib::Dib(int width, int height, const QList<QRgb> &pixels)
{
    // Rows are padded to a multiple of 4 bytes; for example width 2 gives 6 bytes of colour and a
    // stride of 8.
    const int stride = (width * 3 + 3) / 4 * 4;
    bits = QByteArray(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        // DIB rows are stored bottom-up, so the top row y = 0 goes into the last stored row.
        char *row = bits.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // value() gives 0, which is black, for any pixel missing from the list.
            const QRgb p = pixels.value(y * width + x);
            // Each pixel is stored as blue, green, red.
            row[3 * x] = char(qBlue(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qRed(p));
        }
    }
    // 3780 pixels per metre is 96 dpi, since 96 / 0.0254 is about 3780. The info block is released
    // with std::free in the destructor.
    info = bitmapinfo_set(bitmapinfoheader_set(width, height, 1, 24, U_BI_RGB, uint32_t(bits.size()), 3780, 3780, 0, 0),
                          nullptr);
}

Dib::~Dib() { std::free(info); }

EmfBuilder::EmfBuilder(QSize pixels)
{
    // Bounds are in device pixels with inclusive ends. The frame is in hundredths of a millimetre
    // at 96 dpi: 192 pixels give 192 * 2540 / 96 = 5080.
    start(rectL(0, 0, pixels.width() - 1, pixels.height() - 1),
          rectL(0, 0, pixels.width() * 2540 / 96, pixels.height() * 2540 / 96));
}

EmfBuilder::EmfBuilder(const QRect &frame)
{
    // The bounds are left empty, so only the frame carries the size.
    start(rectL(0, 0, 0, 0),
          rectL(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()));
}

void EmfBuilder::start(const U_RECTL &bounds, const U_RECTL &frame)
{
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("f.emf")));
    // The track writes to f.emf in the builder's own temporary folder, which finish reads back.
    emf_start(path.constData(), 4096, 4096, &m_track);
    // The handle table from which pen and brush get their indexes.
    emf_htable_create(128, 128, &m_handles);
    // 960 pixels on 254 mm: exactly 96 dpi.
    const U_SIZEL device = sizel_set(960, 960);
    const U_SIZEL millimetres = sizel_set(254, 254);
    // The header goes in first, before any record a caller adds.
    add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));
}

EmfBuilder::~EmfBuilder()
{
    if (m_track)
        emf_free(&m_track);
    if (m_handles)
        emf_htable_free(&m_handles);
}

// U_REC_FREE lets libuemf free the record once it is appended, so callers hand it over and keep no
// copy.
void EmfBuilder::add(char *record) { emf_append(reinterpret_cast<U_ENHMETARECORD *>(record), m_track, U_REC_FREE); }

quint32 EmfBuilder::pen(quint32 style, int width, U_COLORREF colour)
{
    uint32_t index = 0;
    // The pen's width is given as a point with both x and y set to it.
    add(createpen_set(&index, m_handles, logpen_set(style, point32_set(width, width), colour)));
    // The handle-table index that select and remove take.
    return index;
}

quint32 EmfBuilder::brush(U_COLORREF colour, quint32 style, int hatch)
{
    uint32_t index = 0;
    add(createbrushindirect_set(&index, m_handles, logbrush_set(style, colour, hatch)));
    return index;
}

void EmfBuilder::select(quint32 index) { add(selectobject_set(index, m_handles)); }

void EmfBuilder::remove(quint32 index)
{
    // Copied because deleteobject_set takes a pointer to the index.
    uint32_t i = index;
    add(deleteobject_set(&i, m_handles));
}

QByteArray EmfBuilder::finish()
{
    // The end-of-file record, then the file is written and the track released. m_track is cleared
    // so that the destructor does not free it again; the handle table stays until the destructor.
    add(U_EMREOF_set(0, nullptr, m_track));
    emf_finish(m_track, m_handles);
    emf_free(&m_track);
    m_track = nullptr;
    return readAll(m_dir.filePath(QStringLiteral("f.emf")));
}

WmfBuilder::WmfBuilder(double widthInches, double heightInches, unsigned unitsPerInch)
{
    // The size is freed right after start, which builds the header record from it.
    U_PAIRF *size = U_PAIRF_set(float(widthInches), float(heightInches));
    start(size, unitsPerInch);
    std::free(size);
}

// A null size with zero units gives the header without the placeable part.
WmfBuilder::WmfBuilder() { start(nullptr, 0); }

void WmfBuilder::start(U_PAIRF *size, unsigned unitsPerInch)
{
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("f.wmf")));
    wmf_start(path.constData(), 4096, 4096, &m_track);
    wmf_htable_create(128, 128, &m_handles);
    wmf_header_append(reinterpret_cast<U_METARECORD *>(U_WMRHEADER_set(size, unitsPerInch)), m_track, U_REC_FREE);
}

WmfBuilder::~WmfBuilder()
{
    if (m_track)
        wmf_free(&m_track);
    if (m_handles)
        wmf_htable_free(&m_handles);
}

void WmfBuilder::add(char *record) { wmf_append(reinterpret_cast<U_METARECORD *>(record), m_track, U_REC_FREE); }

quint32 WmfBuilder::pen(quint16 style, int width, U_COLORREF colour)
{
    uint32_t index = 0;
    // The width is narrowed to 16 bits.
    add(wcreatepenindirect_set(&index, m_handles, U_PEN_set(style, uint16_t(width), colour)));
    return index;
}

quint32 WmfBuilder::brush(U_COLORREF colour, quint16 style, quint16 hatch)
{
    uint32_t index = 0;
    add(wcreatebrushindirect_set(&index, m_handles, U_WLOGBRUSH_set(style, colour, hatch)));
    return index;
}

void WmfBuilder::select(quint32 index) { add(wselectobject_set(index, m_handles)); }

void WmfBuilder::remove(quint32 index)
{
    uint32_t i = index;
    add(wdeleteobject_set(&i, m_handles));
}

QByteArray WmfBuilder::finish()
{
    add(U_WMREOF_set());
    // Unlike the EMF finish, wmf_finish takes no handle table.
    wmf_finish(m_track);
    wmf_free(&m_track);
    m_track = nullptr;
    return readAll(m_dir.filePath(QStringLiteral("f.wmf")));
}

QImage render(const QByteArray &bytes, QSize size)
{
    const auto metafile = Metafile::parse(bytes);
    if (!metafile)
        return {};
    if (size.isEmpty())
        size = metafile->naturalSize();
    // RGB32 filled with white, so unpainted pixels are white and alpha plays no part.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Plays into the whole image, so the picture is scaled to the size asked for.
    metafile->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    // Each channel must lie within the tolerance on its own; there is no combined distance, and
    // alpha is ignored.
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

int countNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance)
{
    int count = 0;
    // Clipped to the image, so an area that reaches outside counts only the pixels inside.
    const QRect r = area.intersected(image.rect());
    // QRect's right and bottom are inclusive, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += near(image.pixel(x, y), colour, tolerance);
    }
    return count;
}

} // namespace tervolo::test
