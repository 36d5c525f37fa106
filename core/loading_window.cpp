#include "core/loading_window.h"

#include "core/window_geometry.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace tervolo {
namespace {

constexpr int ExposeWait = 300; // ms
constexpr int FrameTime = 16;   // ms

} // namespace

Form13::Form13(QWidget *parent) : QFrame(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    m_clock = [since] { return since->elapsed(); };
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(twipsSize(4320, 690));
    auto *label = new QLabel(QStringLiteral("Loading............."), this);
    label->setGeometry(twipsRect(120, 0, 4095, 255));
    m_progress = new QProgressBar(this);
    // The classic bar of blocks, drawn with a few filled rectangles. The
    // desktop style's bar is many smoothed strokes, which Qt's painter hands
    // out to helper threads and waits for: a slow detour, on a busy machine,
    // for a window that lives while the main window loads.
    if (QStyle *blocks = QStyleFactory::create(QStringLiteral("Windows"))) {
        blocks->setParent(m_progress);
        m_progress->setStyle(blocks);
    }
    m_progress->setRange(0, 18);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(twipsRect(120, 240, 4095, 375));
    centerOnScreen(*this);
}

void Form13::setProgress(int value)
{
    // The load holds every event back, so the bar is drawn here; a load of a
    // few dozen milliseconds would spend a good part of them drawing it
    // eighteen times, where the eye takes in one drawing a frame. The bar
    // would draw itself at once on every step it can show (and each drawing
    // waits for the window system), so it is told without drawing.
    m_progress->setUpdatesEnabled(false);
    m_progress->setValue(value);
    m_progress->setUpdatesEnabled(true);
    const qint64 now = m_clock();
    if (m_drawnAt < 0 || now - m_drawnAt >= FrameTime) {
        m_progress->repaint();
        m_drawnAt = now;
    }
}

void Form13::waitUntilDrawn()
{
    if (!m_drawnWhole && !windowHandle()->isExposed()) {
        QEventLoop waiting;
        m_waitingForExpose = &waiting;
        // A window manager that never maps it must not hold up the start.
        QTimer::singleShot(ExposeWait, &waiting, &QEventLoop::quit);
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        m_waitingForExpose = nullptr;
    }
    // The expose drew the window whole; a second drawing would only wait for
    // the window system to take in the first.
    if (!m_drawnWhole)
        repaint();
    // The bar was just drawn whole: its next step waits a frame like the rest.
    m_drawnAt = m_clock();
}

bool Form13::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // The expose paints the window at once; that drawing is on the screen.
    if (event->type() == QEvent::Paint && windowHandle() && windowHandle()->isExposed()) {
        m_drawnWhole = true;
        if (m_waitingForExpose)
            m_waitingForExpose->quit();
    }
    return handled;
}

} // namespace tervolo
