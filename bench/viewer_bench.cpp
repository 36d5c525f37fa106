// The viewer's hot paths: loading a large photo, redrawing it at the zoom
// levels, and reading a large folder into the file list.
#include "platform/forms/file_list_box.h"
#include "platform/picture/picture_formats.h"
#include "platform/picture/picture_loader.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A 6000 x 4000 photo-like JPEG: gradients with noise, so it does not
// compress to nothing and decodes like a camera picture.
const QString &photoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random.bounded(24));
                line[x] = qRgb((x / 24 + noise) & 255, (y / 16 + noise) & 255, ((x + y) / 40) & 255);
            }
        }
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        image.save(file, "jpg", 90);
        return file;
    }();
    return path;
}

void BM_LoadPhotoThroughTheLoader(benchmark::State &state)
{
    const QString path = photoPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::LoadPicture(path).size());
}
BENCHMARK(BM_LoadPhotoThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_LoadPhotoWithABareReader(benchmark::State &state)
{
    const QString path = photoPath();
    for (auto _ : state) {
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read().size());
    }
}
BENCHMARK(BM_LoadPhotoWithABareReader)->Unit(benchmark::kMillisecond)->MinTime(3);

// One redraw as the main window does it: the visible part of the picture,
// scaled into a 1920 x 1080 surface.
void BM_RedrawOnAFullHdWindow(benchmark::State &state)
{
    static const tervolo::Picture photo = tervolo::LoadPicture(photoPath());
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    const int level = int(state.range(0));
    const tervolo::ViewGeometry view{QSizeF(canvas.size()), 129, 28, 22};
    for (auto _ : state) {
        canvas.fill(Qt::black);
        const auto placement = tervolo::placePicture(level, QSizeF(photo.size()), view);
        tervolo::drawPictureOnto(canvas, photo, QRectF(placement->whole));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawOnAFullHdWindow)->Arg(4)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten thousand files of mixed kinds, a third of them pictures by the list's pattern.
const QString &folderOfTenThousandFiles()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        const char *extensions[] = {"jpg", "JPG", "bmp", "gif", "txt", "png", "Jpe", "emf"};
        for (int i = 0; i < 10000; ++i) {
            QFile file(dir.filePath(QStringLiteral("IMG_%1.%2")
                                        .arg((i * 7919) % 10000, 5, 10, QLatin1Char('0'))
                                        .arg(QLatin1String(extensions[i % 8]))));
            file.open(QIODevice::WriteOnly);
        }
        return true;
    }();
    Q_UNUSED(written);
    static const QString path = dir.path();
    return path;
}

void BM_ReadAFolderOfTenThousandFiles(benchmark::State &state)
{
    tervolo::FileListBox list;
    list.setPattern(tervolo::picturePattern());
    for (auto _ : state) {
        list.setPath(folderOfTenThousandFiles());
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_ReadAFolderOfTenThousandFiles)->Unit(benchmark::kMillisecond);

// The same folder through QDir's own filtered and sorted listing.
void BM_ReadAFolderOfTenThousandFilesWithQDir(benchmark::State &state)
{
    const QStringList filters = tervolo::picturePattern().split(QLatin1Char(';'));
    for (auto _ : state) {
        const QStringList names =
            QDir(folderOfTenThousandFiles()).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(BM_ReadAFolderOfTenThousandFilesWithQDir)->Unit(benchmark::kMillisecond);

} // namespace
