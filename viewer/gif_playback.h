#pragma once

#include <QObject>

namespace tervolo {

class FormTimer;

// The frames of an animated GIF, played over the shown picture by the frame
// timer. Every load stops the animation of the picture before it.
class GifPlayback : public QObject {
    Q_OBJECT
public:
    explicit GifPlayback(QObject *parent = nullptr);

    FormTimer &Timer3() const { return *m_timer; }
    void stop();

private:
    FormTimer *m_timer;
};

} // namespace tervolo
