// A thumbnail page of twenty 12-megapixel photos beside the twenty decodes
// at box size that it cannot do without, one after the other: the page must
// cost no more than those decodes do.
#include "bench/bench_pictures.h"
#include "modes/thumbnail_loader.h"
#include "platform/picture/picture_loader.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The page's boxes: 1215 x 855 twips, a 2-pixel border.
const tervolo::ThumbnailLook Look{{81, 57}, {77, 53}, Qt::lightGray, Qt::darkGray};

struct Photos {
    QTemporaryDir dir;
    QStringList names;

    Photos()
    {
        const QString first = dir.filePath(QStringLiteral("photo00.jpg"));
        QImageWriter writer(first, "jpeg");
        writer.setQuality(90);
        if (!writer.write(tervolo::bench::photoLike(4000, 3000)))
            std::abort();
        names << QStringLiteral("photo00.jpg");
        for (int i = 1; i < tervolo::ThumbnailPageModel::BoxCount; ++i) {
            names << QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            if (!QFile::copy(first, dir.filePath(names.last())))
                std::abort();
        }
    }
};

const Photos &photos()
{
    static const Photos p;
    return p;
}

void BM_TwentyBoxSizedDecodes(benchmark::State &state)
{
    const Photos &p = photos();
    for (auto _ : state) {
        for (const QString &name : p.names) {
            const tervolo::Picture picture =
                tervolo::LoadPicture(QDir(p.dir.path()).filePath(name), {Look.outer.width(), Look.outer.height()});
            benchmark::DoNotOptimize(picture.raster().constBits());
        }
    }
}

void BM_ThumbnailPageOfTwentyPhotos(benchmark::State &state)
{
    const Photos &p = photos();
    tervolo::FolderThumbnailLoader loader;
    loader.setSource(p.dir.path(), Look);
    tervolo::ThumbnailPageModel page(loader);
    for (auto _ : state) {
        page.open(p.names, 0);
        benchmark::DoNotOptimize(page.box(19).picture.constBits());
    }
}

// Wall time: the page waits for its workers.
BENCHMARK(BM_TwentyBoxSizedDecodes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ThumbnailPageOfTwentyPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace
