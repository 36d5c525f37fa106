// Feeds arbitrary bytes to the fast decoders, whole and reduced for a box.
// The pixel limit is small so that a declared size cannot make one input
// slow; the limits themselves are tested elsewhere.
#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/jpeg_decoder.h"
#include "libs/imaging/jpeg_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tervolo::imaging;
    const QByteArrayView bytes(data, qsizetype(size));
    probeJpeg(bytes);
    bmpRowsHeld(bytes);
    bmpUpsideDown(bytes);
    for (const QSize box : {QSize(), QSize(7, 5)}) {
        DecodeRequest request;
        request.box = box;
        request.maxPixels = 1 << 22;
        decodeJpeg(bytes, request);
        decodeBmp(bytes, request);
    }
    return 0;
}
