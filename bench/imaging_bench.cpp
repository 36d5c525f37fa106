// The decoding roads against a bare libjpeg-turbo decode of the same picture,
// so that the ratio shows in one run on a noisy machine: a 24 MP and a 12 MP
// photo-like JPEG, and the 12 MP picture as a 24-bit BMP; then the viewer's
// own steps, the next picture of a folder and a zoom from the fit to 100%;
// and the start's roads for a 12 MP picture in the window's fit box (its
// JPEG against a bare decode at 1/4, its BMP against a bare read of its
// rows) and the window's drawing surface against fresh small pages.
#include "bench/bench_pictures.h"
#include "libs/imaging/large_image.h"
#include "platform/picture/picture_loader.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Fixtures {
    QTemporaryDir dir;
    QString jpeg24, jpeg12, bmp12;

    Fixtures()
    {
        jpeg24 = write(tervolo::bench::photoLike(6000, 4000), "j24.jpg", "jpeg");
        const QImage twelve = tervolo::bench::photoLike(4000, 3000);
        jpeg12 = write(twelve, "j12.jpg", "jpeg");
        bmp12 = write(twelve, "b12.bmp", "bmp");
    }

    QString write(const QImage &image, const char *name, const char *format)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QImageWriter writer(path, format);
        writer.setQuality(90);
        if (!writer.write(image))
            std::abort();
        return path;
    }
};

const Fixtures &fixtures()
{
    static const Fixtures f;
    return f;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_BareLibjpegFull(benchmark::State &state, const QString Fixtures::*file)
{
    const QByteArray bytes = fileBytes(fixtures().*file);
    for (auto _ : state)
        tervolo::bench::bareLibjpegDecode(bytes);
}

void BM_Loader(benchmark::State &state, const QString Fixtures::*file, tervolo::PictureRequest request)
{
    const QString path = fixtures().*file;
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::LoadPicture(path, request).raster().constBits());
}

// What the loader did before it had roads of its own.
void BM_QtReader(benchmark::State &state, const QString Fixtures::*file)
{
    const QString path = fixtures().*file;
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        image.convertTo(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
}

constexpr tervolo::PictureRequest FullHd{1920, 1080};

// One step through a folder of large photos, as the viewer takes it at the
// fit level: the picture on show goes, the next is decoded for the window's
// fit box and drawn fitted onto a full-HD surface.
void BM_NextPicture(benchmark::State &state, const QString Fixtures::*file)
{
    const QString path = fixtures().*file;
    QImage surface(1920, 1080, QImage::Format_RGB32);
    const tervolo::ViewGeometry view{QSizeF(surface.size()), 129, 28, 22};
    const QSizeF area = tervolo::fitArea(view);
    tervolo::Picture shown = tervolo::LoadPicture(path);
    for (auto _ : state) {
        shown = tervolo::Picture();
        shown = tervolo::LoadPicture(path, {int(area.width()), int(area.height())});
        const auto placement = tervolo::placePicture(4, QSizeF(shown.size()), view);
        tervolo::drawPictureOnto(surface, shown, QRectF(placement->whole));
        benchmark::ClobberMemory();
    }
}

// A picture first shown fitted, zoomed to 100%: every pixel decoded now and
// the middle drawn onto a full-HD surface.
void BM_ZoomFromFitTo100(benchmark::State &state, const QString Fixtures::*file)
{
    const QString path = fixtures().*file;
    QImage surface(1920, 1080, QImage::Format_RGB32);
    const tervolo::ViewGeometry view{QSizeF(surface.size()), 129, 28, 22};
    for (auto _ : state) {
        state.PauseTiming();
        tervolo::Picture picture;
        picture = tervolo::LoadPicture(path, FullHd);
        state.ResumeTiming();
        const auto placement = tervolo::placePicture(1, QSizeF(picture.size()), view);
        picture.pixelsFor(placement->whole.size());
        tervolo::drawPictureOnto(surface, picture, QRectF(placement->whole));
        benchmark::ClobberMemory();
        state.PauseTiming();
        picture = tervolo::Picture();
        state.ResumeTiming();
    }
}

void BM_BareLibjpegScaled(benchmark::State &state, const QString Fixtures::*file, unsigned denominator)
{
    const QByteArray bytes = fileBytes(fixtures().*file);
    for (auto _ : state)
        tervolo::bench::bareLibjpegDecode(bytes, denominator);
}

// Every byte of the file read into a buffer a band at a time: what any
// reader of the rows has to do at least.
void BM_BareRowRead(benchmark::State &state, const QString Fixtures::*file)
{
    const QByteArray name = QFile::encodeName(fixtures().*file);
    constexpr std::size_t Band = std::size_t(256) * 1024;
    const auto buffer = std::make_unique<unsigned char[]>(Band);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        off_t offset = 0;
        while (const ssize_t got = ::pread(fd, buffer.get(), Band, offset)) {
            if (got < 0)
                break;
            offset += got;
        }
        benchmark::DoNotOptimize(buffer[0]);
        ::close(fd);
    }
}

// A full-HD window's surface, filled once, as the viewer has it, and the same
// in fresh memory of small pages, as a window's first surface gets it from
// the allocator: each 4 KB page is a page fault.
void BM_SurfaceAsTheViewerHasIt(benchmark::State &state)
{
    for (auto _ : state) {
        QImage surface = tervolo::imaging::allocateImage({1920, 1080}, QImage::Format_RGB32);
        surface.fill(Qt::black);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

void BM_BareSurfaceOnSmallPages(benchmark::State &state)
{
    constexpr std::size_t Length = std::size_t(1920) * 1080 * 4;
    for (auto _ : state) {
        void *memory = ::mmap(nullptr, Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QImage surface(static_cast<uchar *>(memory), 1920, 1080, QImage::Format_RGB32);
        surface.fill(Qt::black);
        benchmark::DoNotOptimize(surface.constBits());
        ::munmap(memory, Length);
    }
}

// The fit box of a window of the design size: the picture beside the list,
// between the toolbar and the status bar.
constexpr tervolo::PictureRequest DesignFit{542, 454};

BENCHMARK_CAPTURE(BM_BareLibjpegFull, jpeg24, &Fixtures::jpeg24)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Loader, jpeg24_full, &Fixtures::jpeg24, {})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Loader, jpeg24_fit, &Fixtures::jpeg24, FullHd)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_QtReader, jpeg24, &Fixtures::jpeg24)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_NextPicture, jpeg24, &Fixtures::jpeg24)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_ZoomFromFitTo100, jpeg24, &Fixtures::jpeg24)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_CAPTURE(BM_BareLibjpegFull, jpeg12, &Fixtures::jpeg12)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Loader, bmp12_full, &Fixtures::bmp12, {})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Loader, bmp12_fit, &Fixtures::bmp12, FullHd)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_QtReader, bmp12, &Fixtures::bmp12)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_NextPicture, bmp12, &Fixtures::bmp12)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_CAPTURE(BM_Loader, jpeg12_start, &Fixtures::jpeg12, DesignFit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_BareLibjpegScaled, jpeg12_quarter, &Fixtures::jpeg12, 4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_Loader, bmp12_start, &Fixtures::bmp12, DesignFit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_BareRowRead, bmp12, &Fixtures::bmp12)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SurfaceAsTheViewerHasIt)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareSurfaceOnSmallPages)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace
