#include "viewer/gif_playback.h"

#include "platform/forms/form_timer.h"

namespace tervolo {

// Enabled and idle: an interval set for a frame starts it.
GifPlayback::GifPlayback(QObject *parent) : QObject(parent), m_timer(new FormTimer(this, 0, true)) {}

void GifPlayback::stop() { m_timer->setInterval(0); }

} // namespace tervolo
