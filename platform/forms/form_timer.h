#pragma once

#include <QObject>
#include <QTimer>

namespace tervolo {

// A timer with the forms runtime's rules: it ticks only while enabled and its
// interval (0 to 65535 ms, or to the limit given) is not 0. A bare QTimer with
// interval 0 would fire on every pass of the event loop.
class FormTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxInterval = 65535;

    explicit FormTimer(QObject *parent = nullptr, int interval = 0, bool enabled = false,
                       int maxInterval = MaxInterval);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    // Refuses (returns false, keeps the old value) an interval outside 0..limit.
    bool setInterval(int milliseconds);
    int maxInterval() const { return m_maxInterval; }
    // Whether a tick can come at all.
    bool isTicking() const { return m_timer.isActive(); }

Q_SIGNALS:
    void timeout();

private:
    void restart();

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
    int m_maxInterval;
};

} // namespace tervolo
