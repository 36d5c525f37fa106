#include "libs/codecs/gif_walker.h"

#include <algorithm>
#include <array>

namespace tervolo {
namespace {

constexpr std::uint8_t ExtensionIntroducer = 0x21;
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t Trailer = 0x3B;
constexpr std::uint8_t GraphicControlLabel = 0xF9;
constexpr std::uint8_t PlainTextLabel = 0x01;
constexpr std::uint8_t ColourTableFlag = 0x80;
constexpr std::uint8_t InterlaceFlag = 0x40;
constexpr std::uint8_t MaxLzwCodeSize = 11; // codes never exceed 12 bits

// Thrown past every block parser when the data ends inside a block.
struct EndOfData {};
// Thrown when a block breaks its own rules.
struct BadBlock {};

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> data) : m_data(data) {}

    bool atEnd() const { return m_pos == m_data.size(); }
    std::size_t position() const { return m_pos; }
    std::uint8_t byte()
    {
        need(1);
        return m_data[m_pos++];
    }
    std::uint16_t word()
    {
        need(2);
        const std::uint16_t value = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return value;
    }
    std::span<const std::uint8_t> take(std::size_t count)
    {
        need(count);
        const auto part = m_data.subspan(m_pos, count);
        m_pos += count;
        return part;
    }

private:
    void need(std::size_t count) const
    {
        if (m_data.size() - m_pos < count)
            throw EndOfData{};
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// A colour table follows its descriptor when the flag is set; 2^(n+1) RGB entries.
int colourCount(std::uint8_t packed) { return (packed & ColourTableFlag) ? 2 << (packed & 0x07) : 0; }

void skipColourTable(Cursor &in, int count) { in.take(std::size_t(count) * 3); }

void skipSubBlocks(Cursor &in)
{
    while (const std::uint8_t length = in.byte())
        in.take(length);
}

struct GraphicControl {
    std::uint16_t delay = 0;
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1;
};

GraphicControl readGraphicControl(Cursor &in)
{
    if (in.byte() != 4)
        throw BadBlock{};
    const std::uint8_t packed = in.byte();
    GraphicControl control;
    control.disposal = GifDisposal((packed >> 2) & 0x07);
    control.delay = in.word();
    const std::uint8_t transparent = in.byte();
    if (packed & 0x01)
        control.transparentIndex = transparent;
    skipSubBlocks(in);
    return control;
}

// The graphic control extension applies to the next graphic rendering block:
// an image, or a plain text extension, which uses it up without a frame.
// Without one, a frame takes the defaults.
void readExtension(Cursor &in, GraphicControl &pending)
{
    const std::uint8_t label = in.byte();
    if (label == GraphicControlLabel) {
        pending = readGraphicControl(in);
        return;
    }
    if (label == PlainTextLabel)
        pending = {};
    // Comments, application blocks and unknown labels share the sub-block
    // layout, so they can be passed over without knowing their content.
    skipSubBlocks(in);
}

GifFrameInfo readImage(Cursor &in, const GraphicControl &control)
{
    GifFrameInfo frame;
    frame.imageStart = in.position() - 1;
    frame.left = in.word();
    frame.top = in.word();
    frame.width = in.word();
    frame.height = in.word();
    const std::uint8_t packed = in.byte();
    frame.interlaced = packed & InterlaceFlag;
    frame.localColourCount = colourCount(packed);
    skipColourTable(in, frame.localColourCount);
    const std::uint8_t codeSize = in.byte();
    if (codeSize < 1 || codeSize > MaxLzwCodeSize)
        throw BadBlock{};
    skipSubBlocks(in);
    frame.imageEnd = in.position();
    frame.delayMs = gifDelayMs(control.delay);
    frame.disposal = control.disposal;
    frame.transparentIndex = control.transparentIndex;
    return frame;
}

bool readHeader(Cursor &in, GifScreen &screen)
{
    static constexpr std::array<std::uint8_t, 6> gif87 = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::array<std::uint8_t, 6> gif89 = {'G', 'I', 'F', '8', '9', 'a'};
    try {
        const auto signature = in.take(6);
        if (!std::ranges::equal(signature, gif87) && !std::ranges::equal(signature, gif89))
            return false;
        screen.width = in.word();
        screen.height = in.word();
        const std::uint8_t packed = in.byte();
        screen.backgroundIndex = in.byte();
        in.byte(); // pixel aspect ratio
        screen.globalColourCount = colourCount(packed);
    } catch (const EndOfData &) {
        return false;
    }
    return true;
}

GifWalkStatus walkBlocks(Cursor &in, const GifWalkLimits &limits, std::vector<GifFrameInfo> &frames)
{
    GraphicControl pending;
    while (!in.atEnd()) {
        switch (in.byte()) {
        case Trailer: return GifWalkStatus::Complete;
        case ExtensionIntroducer: readExtension(in, pending); break;
        case ImageSeparator: {
            // Parsed in full before the limit is checked, so a cut last
            // image reports Truncated rather than TooManyFrames.
            const GifFrameInfo frame = readImage(in, pending);
            if (frames.size() >= limits.maxFrames)
                return GifWalkStatus::TooManyFrames;
            frames.push_back(frame);
            pending = {};
            break;
        }
        default: return GifWalkStatus::Malformed;
        }
    }
    return GifWalkStatus::MissingTrailer;
}

} // namespace

std::int32_t gifDelayMs(std::uint16_t hundredths) { return hundredths == 0 ? 100 : std::int32_t(hundredths) * 10; }

GifWalk walkGif(std::span<const std::uint8_t> data, const GifWalkLimits &limits)
{
    GifWalk walk;
    Cursor in(data);
    if (!readHeader(in, walk.screen))
        return walk;
    try {
        skipColourTable(in, walk.screen.globalColourCount);
        walk.screen.headerEnd = in.position();
        walk.status = walkBlocks(in, limits, walk.frames);
    } catch (const EndOfData &) {
        walk.status = GifWalkStatus::Truncated;
    } catch (const BadBlock &) {
        walk.status = GifWalkStatus::Malformed;
    }
    return walk;
}

} // namespace tervolo
