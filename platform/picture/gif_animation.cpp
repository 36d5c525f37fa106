#include "platform/picture/gif_animation.h"

#include "platform/picture/picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

// The pixel formats the picture loader hands out, so frames draw as fast as
// the first picture.
QImage drawableFormat(QImage image)
{
    const QImage::Format fast = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != fast)
        image.convertTo(fast);
    return image;
}

} // namespace

std::unique_ptr<GifAnimation> GifAnimation::fromBytes(const QByteArray &bytes, qint64 frameBudget)
{
    const GifWalk walk = walkGif(byteSpan(bytes));
    if (!usableWalk(walk))
        return nullptr;
    return std::unique_ptr<GifAnimation>(new GifAnimation(bytes, walk, frameBudget));
}

GifAnimation::GifAnimation(const QByteArray &bytes, const GifWalk &walk, qint64 frameBudget)
    : m_bytes(bytes), m_screen(walk.screen.width, walk.screen.height), m_frames(walk.frames),
      m_held(walk.frames.size()), m_budget(frameBudget), m_firstBroken(int(walk.frames.size()))
{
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
    // Each frame is drawn over the ones before it, so the decoder only moves
    // forward; an earlier frame that is not held means starting again.
    if (!m_reader || m_nextDecoded > index)
        restartDecoder();
    QImage image;
    try {
        while (m_nextDecoded <= index) {
            image = m_reader->read();
            if (image.isNull())
                break;
            image = drawableFormat(std::move(image));
            keep(m_nextDecoded++, image);
        }
    } catch (const std::bad_alloc &) {
        image = QImage();
    }
    if (image.isNull()) {
        m_firstBroken = m_nextDecoded;
        m_reader.reset();
    }
    return image;
}

void GifAnimation::restartDecoder()
{
    m_reader.reset();
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_reader = std::make_unique<QImageReader>(m_buffer.get(), "gif");
    limitPictureReaders();
    m_nextDecoded = 0;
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
