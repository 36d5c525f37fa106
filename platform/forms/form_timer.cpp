/*
 * Wraps a precise QTimer so that it runs only while enabled with a nonzero interval; setEnabled
 * and setInterval both go through restart, which stops the timer and starts it again only when
 * both hold.
 */
#include "platform/forms/form_timer.h"

namespace tervolo {

FormTimer::FormTimer(QObject *parent, int interval, bool enabled, int maxInterval)
    : QObject(parent), m_interval(0), m_enabled(enabled), m_maxInterval(maxInterval)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timeout);
    setInterval(interval);
    restart();
}

void FormTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

bool FormTimer::setInterval(int milliseconds)
{
    // With the default limit, 70000 is refused and the old interval stays.
    if (milliseconds < 0 || milliseconds > m_maxInterval)
        return false;
    m_interval = milliseconds;
    restart();
    return true;
}

// Changing either property starts the count again, as the runtime does.
void FormTimer::restart()
{
    m_timer.stop();
    if (m_enabled && m_interval > 0) {
        m_timer.setInterval(m_interval);
        m_timer.start();
    }
}

} // namespace tervolo
