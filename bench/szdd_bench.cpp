// Expanding and compressing a 20 MB photo-like bitmap, in memory and file to
// file, beside Debian's msexpand and mscompress on the same file in the same
// run (skipped where they are not installed), and the whole roads of the
// decompression window and the copy dialog. The goal: at least as fast.
#include "container/decompression.h"
#include "filetools/compressed_copy.h"
#include "libs/codecs/szdd.h"
#include "libs/settings/safe_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int Side = 2592; // 2592 x 2592 x 3 bytes: about 20 MB

// A sky of smooth gradients over ground with grain and a few flat objects:
// what a photo saved as a bitmap gives a dictionary coder.
QByteArray photoLikeBitmap()
{
    QByteArray bmp(54, '\0');
    const quint32 rowBytes = Side * 3, fileSize = 54 + rowBytes * Side;
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(v >> (8 * i) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, Side);
    put32(22, Side);
    put32(26, 1 | 24 << 16);
    put32(34, rowBytes * Side);
    bmp.resize(fileSize);
    std::mt19937 random(9);
    std::normal_distribution<double> grain(0, 4);
    char *p = bmp.data() + 54;
    for (int y = 0; y < Side; ++y) {
        const bool sky = y > Side * 3 / 5;
        for (int x = 0; x < Side; ++x) {
            const bool object = !sky && (x / 300 + y / 200) % 7 == 0;
            for (int c = 0; c < 3; ++c) {
                int v = sky ? 120 + c * 40 + (y - Side * 3 / 5) / 16 : 60 + c * 20 + x / 32 + y / 64;
                if (object)
                    v = 200 - c * 50;
                else if (!sky)
                    v += int(grain(random));
                *p++ = char(std::clamp(v, 0, 255));
            }
        }
    }
    return bmp;
}

struct Files {
    QTemporaryDir dir;
    QByteArray bitmap = photoLikeBitmap();
    QByteArray compressed;
    QString bitmapPath = dir.filePath(QStringLiteral("photo.bmp"));
    QString compressedPath = dir.filePath(QStringLiteral("photo.bm_"));
    QString outputPath = dir.filePath(QStringLiteral("out.bmp"));

    Files()
    {
        compressed = *tervolo::szdd::compress(bitmap, 'p');
        write(bitmapPath, bitmap);
        write(compressedPath, compressed);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("cannot write %s", qPrintable(path));
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

Files &files()
{
    static Files f;
    return f;
}

void countBitmapBytes(benchmark::State &state) { state.SetBytesProcessed(state.iterations() * files().bitmap.size()); }

// Every benchmark takes the files before its timing loop: making them once
// costs seconds.
void BM_SzddExpandInMemory(benchmark::State &state)
{
    files();
    for (auto _ : state) {
        const auto expanded = tervolo::szdd::expand(files().compressed);
        benchmark::DoNotOptimize(expanded.bytes.constData());
    }
    countBitmapBytes(state);
}
BENCHMARK(BM_SzddExpandInMemory)->Unit(benchmark::kMillisecond);

void BM_SzddCompressInMemory(benchmark::State &state)
{
    files();
    for (auto _ : state) {
        const auto compressed = tervolo::szdd::compress(files().bitmap, 'p');
        benchmark::DoNotOptimize(compressed->constData());
    }
    state.counters["ratio"] = double(files().compressed.size()) / double(files().bitmap.size());
    countBitmapBytes(state);
}
BENCHMARK(BM_SzddCompressInMemory)->Unit(benchmark::kMillisecond);

// File to file, as the decompression window does it: read, expand, write
// to a temporary name and rename.
void BM_SzddExpandFile(benchmark::State &state)
{
    files();
    for (auto _ : state)
        Files::write(files().outputPath, tervolo::szdd::expand(Files::read(files().compressedPath)).bytes);
    countBitmapBytes(state);
}
BENCHMARK(BM_SzddExpandFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decompression window's road for one file, beside the plain file road above.
void BM_DecompressionWindowExpandFile(benchmark::State &state)
{
    files();
    for (auto _ : state) {
        if (tervolo::expandFile(files().compressedPath, files().outputPath).error != tervolo::szdd::LzError::Ok) {
            state.SkipWithError("the expansion failed");
            return;
        }
    }
    countBitmapBytes(state);
}
BENCHMARK(BM_DecompressionWindowExpandFile)->Unit(benchmark::kMillisecond)->UseRealTime();

QString compressProgram()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../compress");
    return QFile::exists(program) ? program : QString();
}

void runProcess(benchmark::State &state, const QString &program, const QStringList &arguments,
                const QString &input = {}, const QString &output = {})
{
    if (program.isEmpty()) {
        state.SkipWithError("program not found");
        return;
    }
    files();
    for (auto _ : state) {
        QProcess process;
        if (!input.isEmpty())
            process.setStandardInputFile(input);
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    countBitmapBytes(state);
}

void BM_MsexpandProcess(benchmark::State &state)
{
    runProcess(state, QStandardPaths::findExecutable(QStringLiteral("msexpand")), {}, files().compressedPath,
               files().outputPath);
}
BENCHMARK(BM_MsexpandProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our compress program as the copy dialog runs it, beside mscompress.
void BM_CompressProgramProcess(benchmark::State &state)
{
    runProcess(state, compressProgram(), {QStringLiteral("-r"), files().bitmapPath});
}
BENCHMARK(BM_CompressProgramProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy dialog's whole compressed copy: a private copy, the program, the
// check that its output expands to the picture, the copy to the destination.
void BM_CompressedCopyDialogRoad(benchmark::State &state)
{
    const QString program = compressProgram();
    if (program.isEmpty()) {
        state.SkipWithError("program not found");
        return;
    }
    files();
    tervolo::CompressedCopy job;
    for (auto _ : state) {
        QEventLoop wait;
        QObject::connect(&job, &tervolo::CompressedCopy::finished, &wait, &QEventLoop::quit);
        job.start(files().bitmapPath, program, files().dir.path());
        wait.exec();
        if (job.output().isEmpty()
            || !tervolo::copyFileSafely(job.output(), files().dir.filePath(QStringLiteral("copy.bm_"))).ok) {
            state.SkipWithError("the compressed copy failed");
            return;
        }
        job.discard();
    }
    countBitmapBytes(state);
}
BENCHMARK(BM_CompressedCopyDialogRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MscompressProcess(benchmark::State &state)
{
    runProcess(state, QStandardPaths::findExecutable(QStringLiteral("mscompress")), {files().bitmapPath});
    const QByteArray theirs = Files::read(files().bitmapPath + QLatin1Char('_'));
    state.counters["ratio"] = double(theirs.size()) / double(files().bitmap.size());
}
BENCHMARK(BM_MscompressProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
