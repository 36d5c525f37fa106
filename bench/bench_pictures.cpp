/*
 * Builds a repeatable photo-like test picture from random lattices at four scales plus grain, and
 * decodes JPEG bytes through libjpeg calls alone into a malloc'd BGRA buffer. The two functions
 * share nothing; benchmarks use the first to make input files and the second as the baseline the
 * program's decoders are measured against.
 */
#include "bench/bench_pictures.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace tervolo::bench {

QImage photoLike(int width, int height)
{
    // The seed is fixed and draws are taken in a fixed order, all lattices first and then one
    // grain value per pixel row by row, so reordering any loop changes the picture.
    QRandomGenerator random(4242);
    struct Octave {
        int cell;
        std::vector<float> grid; // per channel lattice values
        int columns;
    };
    std::vector<Octave> octaves;
    for (int cell : {512, 128, 32, 8}) {
        // Two spare lattice columns: one because width / cell rounds down, one for the gx + 1
        // neighbour; for width 4000 and cell 512 that is 7 + 2 = 9, and the largest gx + 1 is 3999
        // / 512 + 1 = 8. Rows follow the same rule.
        Octave o{cell, {}, width / cell + 2};
        o.grid.resize(std::size_t(o.columns) * (height / cell + 2) * 3);
        for (float &v : o.grid)
            v = float(random.bounded(256.0));
        octaves.push_back(std::move(o));
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float channel[3] = {};
            // Octave weights 0.55, 0.275, 0.1375, 0.06875 sum to about 1.03, so a sum can pass 255
            // before grain and must be clamped.
            float weight = 0.55f;
            for (const Octave &o : octaves) {
                const int gx = x / o.cell, gy = y / o.cell;
                const float fx = float(x % o.cell) / o.cell, fy = float(y % o.cell) / o.cell;
                for (int c = 0; c < 3; ++c) {
                    // Lattice points are stored row-major with three interleaved channel values
                    // each.
                    const auto at = [&](int i, int j) { return o.grid[(std::size_t(j) * o.columns + i) * 3 + c]; };
                    const float top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
                    const float bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
                    channel[c] += weight * (top + (bottom - top) * fy);
                }
                weight *= 0.5f;
            }
            // One grain value in [-12, 12) added to all three channels.
            const float grain = float(random.bounded(24.0)) - 12.0f;
            const auto clamp = [](float v) { return int(std::clamp(v, 0.0f, 255.0f)); };
            line[x] = qRgb(clamp(channel[0] + grain), clamp(channel[1] + grain), clamp(channel[2] + grain));
        }
    }
    return image;
}

void bareLibjpegDecode(const QByteArray &bytes, unsigned scaleDenominator)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    // output_width and output_height are valid only after jpeg_start_decompress, which applies
    // this scale.
    info.scale_denom = scaleDenominator;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    auto *pixels = static_cast<unsigned char *>(std::malloc(stride * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Reading the last byte keeps the decode from being optimized away.
    benchmark::DoNotOptimize(pixels[stride * info.output_height - 1]);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(pixels);
}

} // namespace tervolo::bench
