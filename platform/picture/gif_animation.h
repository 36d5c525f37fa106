#pragma once

#include "libs/codecs/gif_walker.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace tervolo {

// Decoded frames are kept up to this many bytes; the rest are decoded again
// whenever they are shown.
inline constexpr qint64 DefaultGifFrameBudget = 64LL * 1024 * 1024;

// The frames of an animated GIF, held as the file's bytes in memory. Each
// frame is the whole logical screen, as large as the first picture and drawn
// where it was drawn: the frames before it with their disposal applied (an
// area restored to the background takes the screen's background colour, or
// turns transparent when its frame had a transparent colour or the file has
// no global colours), then its own image. Qt's reader composites frames itself, but leaves some areas
// undisposed, so each image is decoded alone and composited here.
class GifAnimation {
public:
    // Null unless the bytes are a GIF of at least two complete frames whose
    // logical screen the picture loader would accept.
    static std::unique_ptr<GifAnimation> fromBytes(const QByteArray &bytes, qint64 frameBudget = DefaultGifFrameBudget);
    ~GifAnimation();

    int frameCount() const { return int(m_frames.size()); }
    QSize screenSize() const { return m_screen; }
    // Milliseconds the frame stays on screen (at least 10).
    int delay(int index) const;
    // Every frame's delay, in order, as the playback takes them.
    QList<int> delays() const;
    // The frame's own rectangle and disposal as the file states them.
    const GifFrameInfo &info(int index) const { return m_frames.at(std::size_t(index)); }
    // The composited frame; a null image when the index is out of range or the
    // decoder cannot produce it (a frame with broken image data).
    QImage frame(int index);
    // Bytes of decoded frames held right now; never more than the budget.
    qint64 heldBytes() const { return m_heldBytes; }

private:
    GifAnimation(const QByteArray &bytes, const GifWalk &walk, qint64 frameBudget);
    // Puts the next frame onto the screen; false when its image is broken.
    bool composeNext();
    // The frame's image alone, at its own size; null when it cannot be decoded.
    QImage decodeImage(const GifFrameInfo &info) const;
    void keep(int index, const QImage &image);

    QByteArray m_bytes;
    QSize m_screen;
    QByteArray m_header; // signature, screen descriptor and global colour table
    QRgb m_background;   // the screen's background colour; transparent without one
    std::vector<GifFrameInfo> m_frames;
    std::vector<QImage> m_held;
    qint64 m_budget;
    qint64 m_heldBytes = 0;
    QImage m_canvas;       // the screen with the frames up to m_nextDecoded - 1
    QImage m_beforeFrame;  // the screen before the last frame, for its "previous" disposal
    int m_nextDecoded = 0; // the frame the canvas takes next
    int m_firstBroken;     // frames from here on failed to decode
};

// The animation for a file that was just loaded: only with the switch at 1
// and for an animated GIF (recognised by content). A still GIF, another
// format, or a missing or unreadable file gives null, and no message.
std::unique_ptr<GifAnimation> openGifAnimation(int animateGifSwitch, const QByteArray &fileBytes,
                                               qint64 frameBudget = DefaultGifFrameBudget);
std::unique_ptr<GifAnimation> openGifAnimationFile(int animateGifSwitch, const QString &path,
                                                   qint64 frameBudget = DefaultGifFrameBudget);

} // namespace tervolo
