// The step to the next picture of a folder of 12 MP photos at the fit level,
// beside a bare libjpeg-turbo decode of the same picture at the same
// reduction, so that the ratios show in one run: the step that decodes its
// picture, the step that finds it prepared, and Space held down, where the
// worker prepares each picture while the one before is drawn.
#include "bench/bench_pictures.h"
#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_preparer.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Folder {
    QTemporaryDir dir;
    QStringList files;

    Folder()
    {
        const QImage photo = tervolo::bench::photoLike(4000, 3000);
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QImageWriter writer(path, "jpeg");
            writer.setQuality(90);
            if (!writer.write(photo))
                std::abort();
            files.append(path);
        }
    }
};

const Folder &folder()
{
    static const Folder f;
    return f;
}

// A full-HD window with the list, as the other viewer benchmarks draw.
struct Window {
    QImage surface{1920, 1080, QImage::Format_RGB32};
    tervolo::ViewGeometry view{QSizeF(1920, 1080), 129, 28, 22};

    tervolo::PictureRequest fitRequest() const
    {
        const QSizeF area = tervolo::fitArea(view);
        return {int(area.width()), int(area.height())};
    }

    void draw(const tervolo::Picture &picture)
    {
        const auto placement = tervolo::placePicture(4, QSizeF(picture.size()), view);
        tervolo::drawPictureOnto(surface, picture, QRectF(placement->whole));
        benchmark::ClobberMemory();
    }
};

// libjpeg-turbo's own API at the reduction the fit allows a 4000 x 3000
// picture in the window (1/2), into a freshly allocated buffer.
void BM_BareLibjpegAtTheFitsReduction(benchmark::State &state)
{
    QFile file(folder().files.first());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        tervolo::bench::bareLibjpegDecode(bytes, 2);
}
BENCHMARK(BM_BareLibjpegAtTheFitsReduction)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// The step without a prepared picture: decoded for the fit and drawn.
void BM_NextPictureDecodedOnTheStep(benchmark::State &state)
{
    Window window;
    const QString next = folder().files.at(1);
    tervolo::Picture shown;
    for (auto _ : state) {
        shown = tervolo::Picture();
        shown = tervolo::LoadPicture(next, window.fitRequest());
        window.draw(shown);
    }
}
BENCHMARK(BM_NextPictureDecodedOnTheStep)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// The step as the user meets it after looking at a picture for a while: the
// next one is prepared, taken and drawn.
void BM_NextPicturePrepared(benchmark::State &state)
{
    Window window;
    const QString next = folder().files.at(1);
    tervolo::PicturePreparer preparer;
    tervolo::Picture shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown = tervolo::Picture();
        preparer.prepare({next}, window.fitRequest());
        preparer.waitUntilIdle();
        state.ResumeTiming();
        shown = preparer.load(next, window.fitRequest()).picture;
        window.draw(shown);
    }
}
BENCHMARK(BM_NextPicturePrepared)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// Space held down: every step takes its picture (waiting for the worker when
// it is not done yet), draws it and has the next prepared.
void BM_NextPictureWithSpaceHeld(benchmark::State &state)
{
    Window window;
    const QStringList &files = folder().files;
    tervolo::PicturePreparer preparer;
    tervolo::Picture shown;
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % int(files.size());
        shown = tervolo::Picture();
        shown = preparer.load(files.at(index), window.fitRequest()).picture;
        preparer.prepare({files.at((index + 1) % int(files.size()))}, window.fitRequest());
        window.draw(shown);
    }
}
BENCHMARK(BM_NextPictureWithSpaceHeld)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace
