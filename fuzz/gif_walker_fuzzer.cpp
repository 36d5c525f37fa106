// Feeds arbitrary bytes to the GIF block walker and checks what it promises:
// no frame past the limit, every field within what the format can state, and
// a cut file gives a leading part of the whole file's frames.
#include "libs/codecs/gif_walker.h"

#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

namespace {

bool sameFrame(const tervolo::GifFrameInfo &a, const tervolo::GifFrameInfo &b)
{
    return a.delayMs == b.delayMs && a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height
        && a.disposal == b.disposal && a.transparentIndex == b.transparentIndex && a.interlaced == b.interlaced
        && a.localColourCount == b.localColourCount && a.imageStart == b.imageStart && a.imageEnd == b.imageEnd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tervolo;
    using tervolo::fuzz::require;
    const std::span<const std::uint8_t> bytes(data, size);
    const GifWalkLimits limits{64};
    const GifWalk whole = walkGif(bytes, limits);
    require(whole.frames.size() <= limits.maxFrames);
    if (whole.status == GifWalkStatus::NotGif)
        require(whole.frames.empty());
    for (const GifFrameInfo &frame : whole.frames) {
        require(frame.delayMs >= 10 && frame.delayMs <= 655350);
        require(frame.width <= 0xFFFF && frame.height <= 0xFFFF && frame.left <= 0xFFFF && frame.top <= 0xFFFF);
        require(frame.transparentIndex >= -1 && frame.transparentIndex <= 255);
        require(frame.localColourCount == 0 || (frame.localColourCount >= 2 && frame.localColourCount <= 256));
        // A frame may follow the header at once: no global colour table and
        // no extension before its separator.
        require(whole.screen.headerEnd <= frame.imageStart && frame.imageStart < frame.imageEnd
                && frame.imageEnd <= size);
    }

    const GifWalk cut = walkGif(bytes.first(size / 2), limits);
    require(cut.frames.size() <= whole.frames.size());
    for (std::size_t i = 0; i < cut.frames.size(); ++i)
        require(sameFrame(cut.frames[i], whole.frames[i]));
    return 0;
}
