/*
 * Steps through a looping animation's frame delays, apart from any timer: start gives frame 0 and
 * its delay, and each tick gives the next.
 */
#include "platform/picture/gif_playback.h"

namespace tervolo {

std::optional<GifPlayback::Step> GifPlayback::start(const QList<int> &delays)
{
    stop();
    if (delays.size() < 2)
        return std::nullopt;
    m_delays = delays;
    return Step{0, m_delays.front()};
}

void GifPlayback::stop()
{
    m_delays.clear();
    m_frame = 0;
}

std::optional<GifPlayback::Step> GifPlayback::tick()
{
    if (!isRunning())
        return std::nullopt;
    // Wraps after the last frame: with three delays, frame 2 becomes 0.
    m_frame = (m_frame + 1) % int(m_delays.size());
    return Step{m_frame, m_delays[m_frame]};
}

} // namespace tervolo
