/*
 * Keeps a window's own minimum size equal to a fixed outer minimum less its current frame, through
 * an event filter that is installed on the window and parented to it. A static table maps each
 * hooked window to its filter; it refuses a second hook and drops the entry when the window is
 * destroyed or unhooked.
 */
#include "core/min_size_hook.h"

#include "libs/runtime/runtime_error.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace tervolo {
namespace {

// The window system enforces a minimum on the window without its frame, so
// the hook keeps that minimum equal to the outer minimum less the frame,
// whenever the frame may have changed.
class MinSizeFilter : public QObject {
public:
    // The minimum in force before hooking is kept so that removal can restore it, and the minimum
    // is applied once at once.
    MinSizeFilter(QWidget &window, int minX, int minY)
        : QObject(&window), m_window(&window), m_minX(minX), m_minY(minY), m_previous(window.minimumSize())
    {
        window.installEventFilter(this);
        apply();
    }

    void remove()
    {
        if (m_window) {
            m_window->removeEventFilter(this);
            m_window->setMinimumSize(m_previous);
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::WindowStateChange:
        // These are the events after which the frame may differ; returning false lets every event
        // go on to the window.
        case QEvent::ScreenChangeInternal: apply(); break;
        default: break;
        }
        return false;
    }

private:
    void apply()
    {
        // E.g. frame geometry 810 x 630, geometry 800 x 600 and a minimum of 400 x 300 give a
        // frame of 10 x 30 and a minimum of 390 x 270; qMax keeps a frame wider than the minimum
        // from going negative.
        const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
        m_window->setMinimumSize(qMax(0, m_minX - frame.width()), qMax(0, m_minY - frame.height()));
    }

    QPointer<QWidget> m_window;
    int m_minX;
    int m_minY;
    QSize m_previous;
};

QHash<const QWidget *, MinSizeFilter *> &hookedWindows()
{
    static QHash<const QWidget *, MinSizeFilter *> hooked;
    return hooked;
}

} // namespace

void SetMinSizeHook(QWidget &window, int minSizeX, int minSizeY)
{
    if (hookedWindows().contains(&window))
        throw RuntimeError(457, QStringLiteral("This key is already associated with an element of this collection"));
    auto *filter = new MinSizeFilter(window, minSizeX, minSizeY);
    hookedWindows().insert(&window, filter);
    // Only the address is captured, as a key; the filter itself goes with the window as its child.
    QObject::connect(&window, &QObject::destroyed, [key = &window] { hookedWindows().remove(key); });
}

void RemoveMinSizeHook(QWidget &window)
{
    MinSizeFilter *filter = hookedWindows().take(&window);
    if (!filter)
        return;
    filter->remove();
    filter->deleteLater();
}

bool hasMinSizeHook(const QWidget &window) { return hookedWindows().contains(&window); }

} // namespace tervolo
