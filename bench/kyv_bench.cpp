// Packing a 20 MB picture into a container and out again, beside a plain
// copy of the same bytes: the container's cost over copying is its header
// and the rotation, which should stay within a fifth of the copy's time.
#include "libs/codecs/kyv_codec.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype PictureSize = 20 * 1024 * 1024;

const QByteArray &picture()
{
    static const QByteArray bytes = [] {
        QByteArray b(PictureSize, Qt::Uninitialized);
        std::mt19937 random(5);
        for (char &byte : b)
            byte = char(random());
        return b;
    }();
    return bytes;
}

const QByteArray Password("a password of some length");

void BM_CopyPictureBytes(benchmark::State &state)
{
    const QByteArray &source = picture();
    for (auto _ : state) {
        QByteArray copy(source.constData(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond);

void BM_KyvCreate(benchmark::State &state)
{
    for (auto _ : state) {
        const auto created = tervolo::kyv::create(picture(), "bmp", Password);
        benchmark::DoNotOptimize(created.container.constData());
    }
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_KyvCreate)->Unit(benchmark::kMillisecond);

void BM_KyvDecode(benchmark::State &state)
{
    const QByteArray container = tervolo::kyv::create(picture(), "bmp", Password).container;
    for (auto _ : state) {
        const tervolo::kyv::Header header = tervolo::kyv::readHeader(container);
        const QByteArray decoded = tervolo::kyv::decodePicture(container, header);
        benchmark::DoNotOptimize(decoded.constData());
    }
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_KyvDecode)->Unit(benchmark::kMillisecond);

} // namespace
