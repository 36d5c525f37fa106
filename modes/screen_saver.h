#pragma once

#include "modes/magnifier_motion.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScreen;

namespace tervolo {

class FormTimer;

// The screen taken as it is now, at one pixel per window pixel; a null image
// where the platform refuses to give it.
QImage grabScreen(QScreen &screen);

// The screen saver: the whole screen frozen as it was when it started, with
// a magnifier box that drifts over it and bounces off the edges, showing the
// part beneath it enlarged. Any click or key closes it; moving the mouse
// does not. It touches nothing of the main window, so a slide show there
// goes on behind it.
class Form5 : public QWidget {
    Q_OBJECT
public:
    using Grabber = std::function<QImage(QScreen &)>;

    // How long a start waits before the snapshot. The command comes while the
    // menu that gave it is still on the screen (a menu hides just before its
    // item runs), with the window under it not yet painted again and the
    // menu's help line still in the status bar; the snapshot would freeze
    // them all. A short wait on a timer lets them go without running any
    // event loop of our own.
    static constexpr int SnapshotDelayMs = 250;

    explicit Form5(Grabber grab = grabScreen);
    ~Form5() override;

    // Takes the snapshot of `screen` (before the window shows, so that the
    // saver is not in it) and starts the box at its first place.
    void Form_Load(QScreen &screen);
    // Full screen over the snapshot, with the keys.
    void showSaver();
    void Timer1_Timer();

    const QImage &snapshot() const { return m_snapshot; }
    QLabel &Picture1() const { return *m_box; }
    FormTimer &Timer1() const { return *m_timer; }
    // The box's place in twips.
    QRect boxTwips() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeBox();

    Grabber m_grab;
    QImage m_snapshot;
    QRect m_screenGeometry;
    std::optional<MagnifierMotion> m_motion;
    FormTimer *m_timer = nullptr;
    QLabel *m_box = nullptr;
};

} // namespace tervolo
