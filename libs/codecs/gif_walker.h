#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tervolo {

// What a decoder does with a frame's area before the next frame is drawn.
// Values 4 to 7 are unassigned; they are kept as read.
enum class GifDisposal : std::uint8_t {
    Unspecified = 0,
    Keep = 1,
    Background = 2,
    Previous = 3,
};

// One image of the file, with the graphic control extension that precedes it
// (a frame without one has delay 0 -> 100 ms, disposal Unspecified, no
// transparency).
struct GifFrameInfo {
    std::int32_t delayMs = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1; // -1: no transparent colour
    bool interlaced = false;
    int localColourCount = 0; // 0: the frame uses the global colour table
    // The image's bytes: its separator, descriptor, local colour table and
    // data up to the block terminator, so that the frame can be decoded alone.
    std::size_t imageStart = 0;
    std::size_t imageEnd = 0;
};

struct GifScreen {
    int width = 0;
    int height = 0;
    int globalColourCount = 0; // 0: no global colour table
    int backgroundIndex = 0;
    // The bytes of the header, the logical screen descriptor and the global
    // colour table.
    std::size_t headerEnd = 0;
};

enum class GifWalkStatus {
    Complete,       // ended by the trailer
    MissingTrailer, // the data ended between two blocks
    Truncated,      // the data ended inside a block
    Malformed,      // a byte that begins no block, or a block that breaks its own rules
    TooManyFrames,  // more images than the limit allows
    NotGif,         // no GIF signature or no whole logical screen descriptor
};

struct GifWalkLimits {
    // Each image takes at least 12 bytes, so a file could otherwise claim
    // millions of frames from a few megabytes.
    std::size_t maxFrames = 20000;
};

// The structure of a GIF file. `frames` holds every image that was complete
// before the walk stopped, also when the status is not Complete.
struct GifWalk {
    GifWalkStatus status = GifWalkStatus::NotGif;
    GifScreen screen;
    std::vector<GifFrameInfo> frames;
};

// A delay in hundredths of a second as milliseconds; 0 plays as 100 ms.
std::int32_t gifDelayMs(std::uint16_t hundredths);

// Walks the blocks of a GIF file without decoding its pixels. Every length is
// checked against the data before it is used.
GifWalk walkGif(std::span<const std::uint8_t> data, const GifWalkLimits &limits = {});

} // namespace tervolo
