/*
 * Runs the full-screen picture view. Form_Load copies the main window's colour, list and slide
 * interval and resets all state, showView puts the window up, and Form_Activate shows the selected
 * picture and takes over a running main slide show. Keys, clicks and the slide timer lead to
 * ShowCurrentImage or close; ShowCurrentImage loads the picture, has the preparer decode its
 * neighbours and starts the transition, which Timer2 ticks onto the canvas that paintEvent copies
 * to the screen. Form_Unload, reached through closeEvent, stops everything and hands the file and
 * the slide show back unless the main window is closing.
 */
#include "modes/full_screen_view.h"

#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/key_codes.h"
#include "platform/picture/picture_loader.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"
#include "viewer/slide_show.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace tervolo {

// The canvas starts at 1x1 so that it is never null before the first resize; timer 2 ticks at the
// transition's own interval.
Form6::Form6(Form1 &form, SharedState &shared)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), m_form(form), m_shared(shared),
      m_canvas(1, 1, QImage::Format_RGB32), m_timer1(new FormTimer(this)),
      m_timer2(new FormTimer(this, TransitionEffect::TickIntervalMs))
{
    setWindowTitle(QStringLiteral("Form6"));
    // Each paint covers its rect from the canvas, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_canvas.fill(m_back);
    connect(m_timer1, &FormTimer::timeout, this, &Form6::Timer1_Timer);
    connect(m_timer2, &FormTimer::timeout, this, &Form6::Timer2_Timer);
}

Form6::~Form6() = default;

void Form6::Form_Load()
{
    m_back = m_form.surface().backColor();
    m_canvas.fill(m_back);
    m_shown = QImage();
    m_shownSource.reset();
    m_effect.cancel();
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    // The view's slide show steps at the main window's slide interval.
    m_timer1->setInterval(m_form.Timer1().interval());
    m_slideOn = false;
    m_mainClosing = false;
    const FileListBox &main = m_form.File1();
    m_list.open(main.Path(), main.Pattern(), main.FileName(), main.ListIndex());
    // m_open gates the key, slide-timer and activation handlers, and makes a second Form_Unload do
    // nothing.
    m_open = true;
    m_active = false;
    // The main window's closing closes the view without handing anything back.
    m_form.installEventFilter(this);
}

void Form6::showView()
{
    // A view already up is only brought to the front, without reloading.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Not every window system activates a new window; the view starts all the same.
    if (!m_active)
        Form_Activate();
}

void Form6::Form_Activate()
{
    if (!m_open)
        return;
    m_active = true;
    // The picture is shown only when the main window's caption names an existing file.
    if (FileNames.FileExists(m_form.Caption()))
        ShowCurrentImage();
    if (m_form.slideShowRunning()) {
        // The canvas is painted at once, before the main slide show is stopped and taken over.
        repaint();
        m_form.slideShow().stop();
        m_slideOn = true;
        prepareNeighbours();
        // A wipe or Box out under way resumes the show when it ends.
        if (!m_timer2->isEnabled() || !transitionHoldsSlideShow(m_effect.transition()))
            m_timer1->setEnabled(true);
    }
}

bool Form6::event(QEvent *event)
{
    // Form_Activate runs again only after a deactivation has cleared m_active, so an activation
    // that showView already handled does not show the picture twice.
    if (event->type() == QEvent::WindowActivate && !m_active)
        Form_Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        m_active = false;
    return QWidget::event(event);
}

bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close)
        m_mainClosing = true;
    // Returning false lets the main window still receive its close event.
    return false;
}

void Form6::Form_KeyDown(int keyCode, int) { runKey(keyCode, true, false); }

void Form6::Form_KeyUp(int keyCode, int) { runKey(keyCode, false, false); }

void Form6::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    runKey(formKeyCode(*event), true, event->isAutoRepeat());
}

void Form6::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    runKey(formKeyCode(*event), false, event->isAutoRepeat());
}

void Form6::runKey(int keyCode, bool pressed, bool autoRepeat)
{
    if (!m_open)
        return;
    switch (viewKey(keyCode, pressed, autoRepeat)) {
    case ViewKey::None: break;
    case ViewKey::SlideShow:
        // Even while a wipe runs: Pause is obeyed at once.
        m_slideOn = !m_slideOn;
        m_timer1->setEnabled(m_slideOn);
        // Prepared again because neighbourPaths goes round the list's ends only while the show is
        // on.
        prepareNeighbours();
        break;
    case ViewKey::Close: close(); break;
    case ViewKey::Next:
        if (m_list.next())
            ShowCurrentImage();
        break;
    case ViewKey::Previous:
        if (m_list.previous())
            ShowCurrentImage();
        break;
    }
}

void Form6::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

void Form6::Timer1_Timer()
{
    // slideStep goes round from the last entry to the first, so the show never runs off the end.
    if (m_open && m_list.slideStep())
        ShowCurrentImage();
}

void Form6::ShowCurrentImage()
{
    m_canvas.fill(m_back);
    update();
    m_shown = QImage();
    std::optional<PreparedPicture> previous = std::exchange(m_shownSource, std::nullopt);
    // The outgoing picture is kept to serve as a neighbour only if the preparer may hold it;
    // otherwise it is freed here.
    if (previous && !PicturePreparer::mayHold(previous->picture))
        previous.reset();
    const QString path = m_list.path();
    // Files the loader cannot read (containers among them) leave the view
    // blank, without a word; stepping goes on.
    if (!path.isEmpty() && FileNames.FileExists(path)) {
        try {
            m_shownSource = m_form.preparedPictures().load(path, {});
            m_shown = m_shownSource->picture.toImage();
        } catch (const RuntimeError &) {
            m_shown = QImage();
        }
    }
    prepareNeighbours(std::move(previous));
    ShowWithAnimation();
}

// The view shows every picture whole, at its natural size.
void Form6::prepareNeighbours(std::optional<PreparedPicture> previous)
{
    const QStringList neighbours = m_list.neighbourPaths(m_slideOn);
    if (previous && !neighbours.contains(previous->path))
        previous.reset();
    m_form.preparedPictures().prepare(neighbours, {}, std::move(previous));
}

void Form6::ShowWithAnimation()
{
    m_effect.start(m_shared.switches.AniMode, m_shown, m_canvas.size(), m_back);
    // A mode without an animation ends at once, which also restarts the slide timer.
    if (!m_effect.isRunning()) {
        effectEnded();
        return;
    }
    if (transitionHoldsSlideShow(m_effect.transition()))
        m_timer1->setEnabled(false);
    m_pace.restart();
    // The first tick runs now instead of after one interval, and the timer is armed only when the
    // effect is still running after it.
    Timer2_Timer();
    if (m_effect.isRunning())
        m_timer2->setEnabled(true);
}

void Form6::Timer2_Timer()
{
    QRegion changed;
    bool finished = false;
    // takeDue gives the number of ticks that the clock says are due; they run until one finishes,
    // and their changed regions are merged into one update.
    for (int due = m_pace.takeDue(); due > 0 && !finished; --due) {
        const TransitionEffect::TickResult step = m_effect.tick(m_canvas);
        changed += step.changed;
        finished = step.finished;
    }
    if (!changed.isEmpty())
        update(changed);
    if (finished)
        effectEnded();
}

void Form6::effectEnded()
{
    m_timer2->setEnabled(false);
    // The slide timer resumes only while the view is open and its show is on.
    m_timer1->setEnabled(m_open && m_slideOn);
}

void Form6::drawAtRest()
{
    QPainter painter(&m_canvas);
    const QSize size = m_canvas.size();
    painter.drawImage(transitionRestPosition(transitionForMode(m_shared.switches.AniMode), size, m_shown.size()),
                      m_shown);
}

void Form6::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // expandedTo keeps the canvas at least 1x1, even for a zero size.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (size == m_canvas.size())
        return;
    m_canvas = QImage(size, QImage::Format_RGB32);
    m_canvas.fill(m_back);
    // The picture keeps its centred place on the new size.
    if (m_effect.isRunning())
        ShowWithAnimation();
    else if (!m_shown.isNull())
        drawAtRest();
    update();
}

void Form6::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the exposed rect is copied from the canvas.
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void Form6::closeEvent(QCloseEvent *event)
{
    // Every close, whether by F2, a click or the window system, goes through Form_Unload.
    Form_Unload();
    QWidget::closeEvent(event);
}

void Form6::Form_Unload()
{
    if (!m_open)
        return;
    m_open = false;
    m_active = false;
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_effect.cancel();
    m_shown = QImage();
    m_shownSource.reset();
    // Whole pictures are the view's alone; the main window prepares its own.
    m_form.preparedPictures().drop();
    m_form.removeEventFilter(this);
    if (m_mainClosing)
        return;
    // Out of sight first: what the main window asks while loading must not
    // hide behind the view.
    hide();
    m_form.showFileKeepingZoom(m_list.fileName());
    if (m_slideOn) {
        // A show that ran here goes back to the main window and is cleared here.
        m_form.slideShow().start();
        m_slideOn = false;
    }
    m_form.activateWindow();
}

} // namespace tervolo
