// The program's own pictures at the start: the toolbar's icons as the
// window's first paint reads them (packed in the resources), beside a bare
// PNG decode of the same icons.
#include "core/resource_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

QStringList toolbarIconPaths()
{
    // A path beginning with ":/" names Qt's packed resources, not a folder on disk.
    const QString folder = QStringLiteral(":/artwork/toolbar");
    QStringList paths;
    // Only PNG files, sorted by name, so both benchmarks go through the icons in the same order.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

void BM_ToolbarIconsFromTheResources(benchmark::State &state)
{
    const QStringList paths = toolbarIconPaths();
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(tervolo::resourceImage(path).constBits());
    // Counts one item per icon in each pass.
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_ToolbarIconsFromTheResources)->Unit(benchmark::kMicrosecond);

void BM_ToolbarIconsDecodedFromPng(benchmark::State &state)
{
    std::vector<QByteArray> pngs;
    for (const QString &path : toolbarIconPaths()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The bytes are Qt's own PNG encoding of the loaded image, so they need not match the
        // packed files byte for byte.
        tervolo::resourceImage(path).save(&buffer, "PNG");
        pngs.push_back(bytes);
    }
    for (auto _ : state) {
        for (QByteArray &bytes : pngs) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // A new buffer and reader each time, so every decode starts from the bytes.
            QImageReader reader(&buffer, "png");
            benchmark::DoNotOptimize(reader.read().constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(pngs.size()));
}
BENCHMARK(BM_ToolbarIconsDecodedFromPng)->Unit(benchmark::kMicrosecond);

} // namespace
