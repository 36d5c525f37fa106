// Parsing and playing an enhanced metafile of 10,000 records (written with
// libuemf) into a 1920 x 1080 image.
#include "libs/metafile/metafile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <uemf.h>

namespace {

// The target image size, also used for the header bounds and, converted at 96 pixels per inch into
// hundredths of a millimetre, for its frame: 1920 * 2540 / 96 = 50800 and 1080 * 2540 / 96 =
// 28575.
constexpr int Width = 1920, Height = 1080;

// U_REC_FREE passes ownership of each record buffer made by a *_set call to libuemf, so callers
// never free records themselves.
void append(EMFTRACK *track, char *record)
{
    emf_append(reinterpret_cast<U_ENHMETARECORD *>(record), track, U_REC_FREE);
}

// Turns a position and a size into corner points, so box(0, 0, Width - 1, Height - 1) spans
// 0..1919 by 0..1079.
U_RECTL box(int x, int y, int w, int h) { return rectl_set(point32_set(x, y), point32_set(x + w, y + h)); }

// A mix of shapes, lines, objects and state changes, ten thousand records.
QByteArray tenThousandRecords()
{
    // The temporary folder is removed when this function returns, so the file must be read back
    // into memory before that.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bench.emf")));
    EMFTRACK *track = nullptr;
    EMFHANDLES *handles = nullptr;
    emf_start(path.constData(), 1 << 20, 1 << 20, &track);
    emf_htable_create(128, 128, &handles);
    append(track,
           U_EMRHEADER_set(box(0, 0, Width - 1, Height - 1), box(0, 0, Width * 2540 / 96, Height * 2540 / 96), nullptr,
                           0, nullptr, sizel_set(960, 960), sizel_set(254, 254), 0));
    // Counts the records written, starting with the header, so that the loop stops close to ten
    // thousand.
    int records = 1;
    uint32_t pen = 0;
    append(track, createpen_set(&pen, handles, logpen_set(U_PS_SOLID, point32_set(2, 2), colorref3_set(0, 0, 0))));
    append(track, selectobject_set(pen, handles));
    records += 2;
    // Each pass writes five records, or six for a line, and the loop stops once the count reaches
    // 9999, just before the end record.
    for (int i = 0; records < 9999; ++i) {
        // Keeps x in 0..1859 and y in 0..1019, so even the 60-pixel line stays inside the image.
        const int x = (i * 37) % (Width - 60), y = (i * 53) % (Height - 60);
        uint32_t brush = 0;
        append(track,
               createbrushindirect_set(
                   &brush, handles,
                   logbrush_set(U_BS_SOLID, colorref3_set(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)), 0)));
        append(track, selectobject_set(brush, handles));
        switch (i % 4) {
        case 0: append(track, U_EMRRECTANGLE_set(box(x, y, 50, 40))); break;
        case 1: append(track, U_EMRELLIPSE_set(box(x, y, 50, 40))); break;
        case 2: {
            const U_POINTL points[] = {point32_set(x, y), point32_set(x + 50, y + 10), point32_set(x + 20, y + 45),
                                       point32_set(x + 5, y + 30)};
            append(track, U_EMRPOLYGON_set(box(x, y, 50, 45), 4, points));
            break;
        }
        default:
            append(track, U_EMRMOVETOEX_set(point32_set(x, y)));
            append(track, U_EMRLINETO_set(point32_set(x + 60, y + 50)));
            // The line takes two records instead of one shape record.
            ++records;
            break;
        }
        // The white stock brush is selected first so that the brush being deleted is no longer
        // selected.
        append(track, selectobject_set(U_WHITE_BRUSH, handles));
        append(track, deleteobject_set(&brush, handles));
        records += 5;
    }
    append(track, U_EMREOF_set(0, nullptr, track));
    emf_finish(track, handles);
    emf_free(&track);
    emf_htable_free(&handles);
    QFile file(QFile::decodeName(path));
    // An unreadable file gives an empty array, which the play benchmark reports as refused.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray &sample()
{
    // Built on the first call and kept for every later call, so the file is written only once per
    // run.
    static const QByteArray bytes = tenThousandRecords();
    return bytes;
}

void BM_MetafileParse10kRecords(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::Metafile::parse(sample()));
}
BENCHMARK(BM_MetafileParse10kRecords)->Unit(benchmark::kMillisecond);

void BM_MetafilePlay10kRecordsFullHd(benchmark::State &state)
{
    // Parsed once before the loop, so only playing is timed here.
    const auto metafile = tervolo::Metafile::parse(sample());
    if (!metafile) {
        state.SkipWithError("the sample was refused");
        return;
    }
    state.counters["records"] = double(metafile->recordCount());
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        // The fill gives every pass the same starting pixels, and the painter ends with each pass.
        image.fill(Qt::white);
        QPainter painter(&image);
        metafile->play(painter, QRectF(0, 0, Width, Height));
    }
}
BENCHMARK(BM_MetafilePlay10kRecordsFullHd)->Unit(benchmark::kMillisecond);

} // namespace
