/*
 * Keeps only the delay list and the current frame; an empty list means stopped, which is what
 * isRunning tests.
 */
#include "platform/picture/gif_sequencer.h"

namespace tervolo {

std::optional<GifSequencer::Step> GifSequencer::start(const QList<int> &delays)
{
    stop();
    if (delays.size() < 2)
        return std::nullopt;
    m_delays = delays;
    return Step{0, m_delays.front()};
}

void GifSequencer::stop()
{
    m_delays.clear();
    m_frame = 0;
}

std::optional<GifSequencer::Step> GifSequencer::tick()
{
    if (!isRunning())
        return std::nullopt;
    // Modulo the frame count: with four delays, frame 3 ticks over to 0.
    m_frame = (m_frame + 1) % int(m_delays.size());
    return Step{m_frame, m_delays[m_frame]};
}

} // namespace tervolo
