#pragma once

#include <QList>

#include <optional>

namespace tervolo {

// Which frame an animation shows and how long until the next tick, apart
// from any timer or window. Frame 0 is on screen when playback starts (the
// loaded picture); each tick moves to the next frame and loops for ever.
class GifSequencer {
public:
    struct Step {
        int frame;
        int interval; // milliseconds until the next tick
        bool operator==(const Step &) const = default;
    };

    // Starts over at frame 0 with the frames' delays (milliseconds); fewer
    // than two frames do not play. Returns the wait before the first tick.
    std::optional<Step> start(const QList<int> &delays);
    // Every load stops the animation of the picture before.
    void stop();
    bool isRunning() const { return !m_delays.isEmpty(); }
    // The frame to draw and the next wait; nothing once stopped, so a tick
    // that arrives after a stop draws nothing.
    std::optional<Step> tick();

private:
    QList<int> m_delays;
    int m_frame = 0;
};

} // namespace tervolo
