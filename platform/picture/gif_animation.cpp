#include "platform/picture/gif_animation.h"

#include "platform/picture/picture_loader.h"
#include "platform/picture/plugin_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <new>
#include <span>

namespace tervolo {
namespace {

// A GIF this large is shown still rather than held in memory a second time.
constexpr qint64 MaxAnimatedFileBytes = 256LL * 1024 * 1024;

std::span<const std::uint8_t> byteSpan(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

bool usableWalk(const GifWalk &walk)
{
    // A cut or damaged file still plays the frames that are whole.
    if (walk.status == GifWalkStatus::NotGif || walk.frames.size() < 2)
        return false;
    const qint64 pixels = qint64(walk.screen.width) * walk.screen.height;
    return pixels > 0 && pixels <= MaxPicturePixels;
}

QByteArray readGifFile(const QString &path)
{
    // Only plain files: a pipe named like a picture would block the read.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxAnimatedFileBytes)
        return {};
    QFile file(path);
    // Every picture shown passes here: a photo is not read a second time.
    if (!file.open(QIODevice::ReadOnly) || file.peek(3) != "GIF")
        return {};
    QByteArray bytes = file.read(MaxAnimatedFileBytes + 1);
    return bytes.size() > MaxAnimatedFileBytes ? QByteArray() : bytes;
}

void putWord(QByteArray &bytes, qsizetype at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// The screen descriptor's width, height and background index.
constexpr qsizetype ScreenWidthAt = 6;
constexpr qsizetype ScreenHeightAt = 8;
constexpr qsizetype BackgroundIndexAt = 11;
constexpr qsizetype GlobalColoursAt = 13;
// The image descriptor's left and top, after the separator.
constexpr qsizetype ImageLeftAt = 1;
constexpr qsizetype ImageTopAt = 3;

} // namespace

std::unique_ptr<GifAnimation> GifAnimation::fromBytes(const QByteArray &bytes, qint64 frameBudget)
{
    const GifWalk walk = walkGif(byteSpan(bytes));
    if (!usableWalk(walk))
        return nullptr;
    return std::unique_ptr<GifAnimation>(new GifAnimation(bytes, walk, frameBudget));
}

GifAnimation::GifAnimation(const QByteArray &bytes, const GifWalk &walk, qint64 frameBudget)
    : m_bytes(bytes), m_screen(walk.screen.width, walk.screen.height),
      m_header(bytes.left(qsizetype(walk.screen.headerEnd))), m_frames(walk.frames), m_held(walk.frames.size()),
      m_budget(frameBudget), m_firstBroken(int(walk.frames.size()))
{
    // The graphic control block that each frame is decoded with needs 89a.
    m_header.replace(0, 6, "GIF89a");
    const int index = walk.screen.backgroundIndex;
    const qsizetype at = GlobalColoursAt + 3 * qsizetype(index);
    m_background = index < walk.screen.globalColourCount && at + 3 <= m_header.size()
        ? qRgb(quint8(m_header[at]), quint8(m_header[at + 1]), quint8(m_header[at + 2]))
        : qRgba(0, 0, 0, 0);
}

GifAnimation::~GifAnimation() = default;

int GifAnimation::delay(int index) const { return info(index).delayMs; }

QList<int> GifAnimation::delays() const
{
    QList<int> result;
    result.reserve(qsizetype(m_frames.size()));
    for (const GifFrameInfo &frame : m_frames)
        result.append(frame.delayMs);
    return result;
}

QImage GifAnimation::frame(int index)
{
    if (index < 0 || index >= m_firstBroken)
        return {};
    if (!m_held[std::size_t(index)].isNull())
        return m_held[std::size_t(index)];
    // Each frame goes onto the ones before it, so the canvas only moves
    // forward; an earlier frame that is not held means starting again.
    if (m_nextDecoded > index)
        m_nextDecoded = 0;
    bool whole = true;
    try {
        while (whole && m_nextDecoded <= index) {
            whole = composeNext();
            if (whole)
                keep(m_nextDecoded - 1, m_canvas);
        }
    } catch (const std::bad_alloc &) {
        whole = false;
    }
    if (!whole) {
        m_firstBroken = m_nextDecoded;
        m_nextDecoded = 0;
        m_canvas = QImage();
        m_beforeFrame = QImage();
        return {};
    }
    return m_canvas;
}

bool GifAnimation::composeNext()
{
    const GifFrameInfo &info = m_frames.at(std::size_t(m_nextDecoded));
    const QImage image = decodeImage(info);
    if (image.isNull())
        return false;
    if (m_nextDecoded == 0) {
        m_canvas = QImage(m_screen, QImage::Format_ARGB32_Premultiplied);
        m_canvas.fill(Qt::transparent);
        m_beforeFrame = QImage();
    } else {
        const GifFrameInfo &previous = m_frames.at(std::size_t(m_nextDecoded - 1));
        if (previous.disposal == GifDisposal::Previous && !m_beforeFrame.isNull())
            m_canvas = m_beforeFrame;
    }
    // The frames handed out share their pixels with the canvas.
    if (!m_canvas.isDetached())
        m_canvas = m_canvas.copy();
    QPainter painter(&m_canvas);
    if (m_nextDecoded > 0) {
        const GifFrameInfo &previous = m_frames.at(std::size_t(m_nextDecoded - 1));
        if (previous.disposal == GifDisposal::Background) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRect(previous.left, previous.top, previous.width, previous.height),
                             QColor::fromRgba(previous.transparentIndex >= 0 ? qRgba(0, 0, 0, 0) : m_background));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (info.disposal == GifDisposal::Previous)
        m_beforeFrame = m_canvas.copy();
    painter.drawImage(info.left, info.top, image);
    ++m_nextDecoded;
    return true;
}

// A GIF of the one image: the file's colour table, its transparency kept and
// nothing disposed, on a screen of the image's own size.
QImage GifAnimation::decodeImage(const GifFrameInfo &info) const
{
    if (info.width <= 0 || info.height <= 0 || qint64(info.width) * info.height > MaxPicturePixels)
        return {};
    QByteArray alone = m_header;
    putWord(alone, ScreenWidthAt, info.width);
    putWord(alone, ScreenHeightAt, info.height);
    const bool transparent = info.transparentIndex >= 0;
    const char transparentIndex = char(transparent ? info.transparentIndex : 0);
    alone[BackgroundIndexAt] = transparentIndex;
    alone.append("\x21\xF9\x04", 3);
    alone.append(char(transparent ? 1 : 0));
    alone.append(2, char(0));
    alone.append(transparentIndex);
    alone.append(char(0));
    const qsizetype imageAt = alone.size();
    alone.append(m_bytes.mid(qsizetype(info.imageStart), qsizetype(info.imageEnd - info.imageStart)));
    putWord(alone, imageAt + ImageLeftAt, 0);
    putWord(alone, imageAt + ImageTopAt, 0);
    alone.append(char(0x3B));
    return readThroughPlugin(alone, "gif");
}

void GifAnimation::keep(int index, const QImage &image)
{
    QImage &slot = m_held[std::size_t(index)];
    if (!slot.isNull() || m_heldBytes + image.sizeInBytes() > m_budget)
        return;
    slot = image;
    m_heldBytes += image.sizeInBytes();
}

std::unique_ptr<GifAnimation> openGifAnimation(int animateGifSwitch, const QByteArray &fileBytes, qint64 frameBudget)
{
    if (animateGifSwitch != 1)
        return nullptr;
    return GifAnimation::fromBytes(fileBytes, frameBudget);
}

std::unique_ptr<GifAnimation> openGifAnimationFile(int animateGifSwitch, const QString &path, qint64 frameBudget)
{
    if (animateGifSwitch != 1)
        return nullptr;
    return GifAnimation::fromBytes(readGifFile(path), frameBudget);
}

} // namespace tervolo
