#pragma once

#include "platform/picture/gif_sequencer.h"

#include <QObject>

#include <memory>

class QByteArray;
class QImage;
class QString;

namespace tervolo {

class DrawingSurface;
class FormTimer;
class FrameImage;
class GifAnimation;
class ViewerDocument;
struct SharedState;

// The frames of an animated GIF, played over the shown picture by the frame
// timer, each for its own delay, looping for ever. Every load stops the
// animation of the picture before it.
class GifPlayback : public QObject {
    Q_OBJECT
public:
    struct Parts {
        DrawingSurface &surface;
        FrameImage &frame;
    };
    GifPlayback(Parts parts, ViewerDocument &document, const SharedState &shared, QObject *parent = nullptr);
    ~GifPlayback() override;

    // Disabled by the windows that cover the picture; a load enables it
    // again when its picture plays.
    FormTimer &Timer3() const { return *m_timer; }
    // After a load: plays the file (or a container's decoded bytes) when the
    // switch asks for it and it is an animated GIF; otherwise nothing plays.
    void StartGifAnimation(const QString &path);
    void StartGifAnimation(const QByteArray &bytes);
    void stop();
    bool playing() const { return m_sequence.isRunning(); }
    // The frame on show; 0 when nothing plays.
    int frameIndex() const { return m_frameIndex; }

private:
    void play(std::unique_ptr<GifAnimation> animation);
    void Timer3_Timer();
    void DrawGifFrame(const QImage &frame);

    Parts m_parts;
    ViewerDocument &m_document;
    const SharedState &m_shared;
    FormTimer *m_timer;
    std::unique_ptr<GifAnimation> m_animation;
    GifSequencer m_sequence;
    int m_frameIndex = 0;
};

} // namespace tervolo
