// What the start of a 12 MP picture costs on the roads it takes, each beside
// its floor on the same file, so that the ratio shows in one run: the JPEG
// read from its file and decoded for the window's fit (1/4 here) against a
// bare libjpeg-turbo decode at 1/4 of the bytes in memory; the 24-bit BMP
// averaged down for the fit against a bare read of its rows; and the drawing
// surface of a window, had as the viewer has it, against fresh small pages.
#include "bench/bench_pictures.h"
#include "libs/imaging/large_image.h"
#include "platform/picture/picture_loader.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The fit box of a window of the design size: the picture beside the list,
// between the toolbar and the status bar.
constexpr tervolo::PictureRequest DesignFit{542, 454};

struct Files {
    QTemporaryDir dir;
    QString jpeg12, bmp12;

    Files()
    {
        const QImage twelve = tervolo::bench::photoLike(4000, 3000);
        jpeg12 = write(twelve, "j12.jpg", "jpeg");
        bmp12 = write(twelve, "b12.bmp", "bmp");
    }

    QString write(const QImage &image, const char *name, const char *format)
    {
        QString path = dir.filePath(QLatin1String(name));
        QImageWriter writer(path, format);
        writer.setQuality(90);
        if (!writer.write(image))
            std::abort();
        return path;
    }
};

const Files &files()
{
    static const Files f;
    return f;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_StartJpegThroughTheLoader(benchmark::State &state)
{
    const QString path = files().jpeg12;
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::LoadPicture(path, DesignFit).raster().constBits());
}

// libjpeg-turbo alone at 1/4, the file already in memory.
void BM_BareLibjpegQuarter(benchmark::State &state)
{
    const QByteArray bytes = fileBytes(files().jpeg12);
    for (auto _ : state)
        tervolo::bench::bareLibjpegDecode(bytes, 4);
}

void BM_StartBmpThroughTheLoader(benchmark::State &state)
{
    const QString path = files().bmp12;
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::LoadPicture(path, DesignFit).raster().constBits());
}

// Every byte of the file read into a buffer a band at a time: what any
// reader of the rows has to do at least.
void BM_BareBmpRowRead(benchmark::State &state)
{
    const QByteArray name = QFile::encodeName(files().bmp12);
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

BENCHMARK(BM_StartJpegThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareLibjpegQuarter)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StartBmpThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareBmpRowRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SurfaceAsTheViewerHasIt)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareSurfaceOnSmallPages)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace
