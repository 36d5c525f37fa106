// Feeds arbitrary bytes to the fast decoders, whole and reduced for a box,
// and checks what a decoded picture promises. The pixel limit is small so
// that a declared size cannot make one input slow; the limits themselves are
// tested elsewhere.
#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/jpeg_decoder.h"
#include "libs/imaging/jpeg_header.h"

#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using namespace tervolo::imaging;
using tervolo::fuzz::require;

// Every pixel of the picture when the box is empty; else no fewer than the
// picture fitted into the box (a small picture is not enlarged to fit), and
// no more than it has.
void checkDecoded(const Decoded &decoded, const DecodeRequest &request)
{
    if (decoded.status != DecodeStatus::Ok)
        return;
    const QSize natural = decoded.naturalSize;
    require(!natural.isEmpty() && qint64(natural.width()) * natural.height() <= request.maxPixels);
    require(decoded.image.format() == QImage::Format_RGB32);
    const QSize got = decoded.image.size();
    if (request.box.isEmpty()) {
        require(got == natural);
        return;
    }
    const QSize fit = natural.scaled(request.box, Qt::KeepAspectRatio).boundedTo(natural);
    require(got.width() >= fit.width() && got.height() >= fit.height());
    require(got.width() <= natural.width() && got.height() <= natural.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = tervolo::fuzz::bytesOf(data, size);
    const std::optional<JpegHeader> header = probeJpeg(bytes);
    readBmpHeader(bytes);
    bmpRowsHeld(bytes);
    bmpUpsideDown(bytes);
    for (const QSize box : {QSize(), QSize(7, 5)}) {
        DecodeRequest request;
        request.box = box;
        request.maxPixels = 1 << 22;
        const Decoded jpeg = decodeJpeg(bytes, request);
        checkDecoded(jpeg, request);
        // The size a load lays out before decoding is the one the decode gives.
        if (jpeg.status == DecodeStatus::Ok && header)
            require(header->naturalSize() == jpeg.naturalSize);
        checkDecoded(decodeBmp(bytes, request), request);
    }
    return 0;
}
