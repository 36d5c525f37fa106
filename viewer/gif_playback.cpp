#include "viewer/gif_playback.h"

#include "core/shared_state.h"
#include "platform/forms/form_timer.h"
#include "platform/picture/gif_animation.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/picture_drawing.h"
#include "viewer/placement.h"

#include <QPainter>

namespace tervolo {
namespace {

// A GIF delay is at most 65535 hundredths of a second.
constexpr int LongestFrameDelay = 655350;

} // namespace

GifPlayback::GifPlayback(Parts parts, ViewerDocument &document, const SharedState &shared, QObject *parent)
    : QObject(parent), m_parts(parts), m_document(document), m_shared(shared),
      m_timer(new FormTimer(this, 0, false, LongestFrameDelay))
{
    connect(m_timer, &FormTimer::timeout, this, &GifPlayback::Timer3_Timer);
}

GifPlayback::~GifPlayback() = default;

void GifPlayback::StartGifAnimation(const QString &path)
{
    play(openGifAnimationFile(m_shared.switches.AnimateGifSwitch, path));
}

void GifPlayback::StartGifAnimation(const QByteArray &bytes)
{
    play(openGifAnimation(m_shared.switches.AnimateGifSwitch, bytes));
}

void GifPlayback::play(std::unique_ptr<GifAnimation> animation)
{
    stop();
    if (!animation)
        return;
    // The picture on show is the first frame; it stays for that frame's delay.
    const auto first = m_sequence.start(animation->delays());
    if (!first)
        return;
    m_animation = std::move(animation);
    m_frameIndex = first->frame;
    m_timer->setInterval(first->interval);
    m_timer->setEnabled(true);
}

void GifPlayback::stop()
{
    m_timer->setEnabled(false);
    m_timer->setInterval(0);
    m_sequence.stop();
    m_animation.reset();
    m_frameIndex = 0;
}

void GifPlayback::Timer3_Timer()
{
    // A folder refreshed to nothing empties the picture without a load.
    if (m_document.picture().isEmpty()) {
        stop();
        return;
    }
    const auto step = m_sequence.tick();
    if (!step || !m_animation)
        return;
    m_frameIndex = step->frame;
    m_timer->setInterval(step->interval);
    DrawGifFrame(m_animation->frame(step->frame));
}

// Frames are whole logical screens, as large as the picture; each replaces
// the one before wholly: its transparent pixels (an area restored to the
// background among them) show the back colour, as the first picture's did
// on the cleared surface, never the frame before.
void GifPlayback::DrawGifFrame(const QImage &frame)
{
    const auto target = animationFrameTarget(m_document.ZoomLevel(), m_document.FitRatio(), m_parts.frame.frameRect(),
                                             QSizeF(m_document.picture().size()));
    if (!target || frame.isNull())
        return;
    QImage &canvas = m_parts.surface.canvas();
    if (frame.hasAlphaChannel()) {
        QPainter painter(&canvas);
        painter.fillRect(*target, m_parts.surface.backColor());
    }
    if (drawPictureOnto(canvas, Picture(frame), QRectF(*target)))
        m_parts.surface.drawn();
}

} // namespace tervolo
