#include "modes/screen_saver.h"

#include "libs/runtime/numbers.h"
#include "platform/forms/form_timer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace tervolo {

QImage grabScreen(QScreen &screen)
{
    const QPixmap shot = screen.grabWindow(0);
    if (shot.isNull())
        return {};
    QImage image = shot.toImage();
    // The box moves in window pixels; a high-density grab is brought to them.
    if (image.size() != screen.geometry().size())
        image = image.scaled(screen.geometry().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

Form5::Form5(Grabber grab)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      m_grab(std::move(grab)), m_timer(new FormTimer(this)), m_box(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Form5"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The lens sits in a sunken rim, so it reads as a box over the screen.
    m_box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_box->setLineWidth(2);
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_box->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_timer, &FormTimer::timeout, this, &Form5::Timer1_Timer);
}

Form5::~Form5() = default;

void Form5::Form_Load(QScreen &screen)
{
    m_timer->setInterval(MagnifierMotion::TickMs);
    m_screenGeometry = screen.geometry();
    m_snapshot = m_grab(screen);
    if (m_snapshot.isNull()) {
        // Where the platform keeps the screen to itself the box drifts over
        // a plain background.
        m_snapshot = QImage(m_screenGeometry.size(), QImage::Format_RGB32);
        m_snapshot.fill(Qt::black);
    }
    const QSize size = m_screenGeometry.size();
    m_motion.emplace(QRect(0, 0, int(pixelsToTwips(size.width())), int(pixelsToTwips(size.height()))));
    placeBox();
    m_timer->setEnabled(true);
}

void Form5::showSaver()
{
    setGeometry(m_screenGeometry);
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

QRect Form5::boxTwips() const { return m_motion ? m_motion->box() : QRect(); }

void Form5::Timer1_Timer()
{
    if (!m_motion)
        return;
    m_motion->tick();
    placeBox();
}

void Form5::placeBox()
{
    m_box->setGeometry(m_motion->boxPixels());
    m_box->setPixmap(QPixmap::fromImage(magnifiedView(m_snapshot, m_motion->box())));
}

void Form5::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_snapshot, event->rect());
}

void Form5::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

void Form5::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

// The snapshot goes with the saver; the next start takes a new one.
void Form5::closeEvent(QCloseEvent *event)
{
    m_timer->setEnabled(false);
    m_motion.reset();
    m_snapshot = QImage();
    QWidget::closeEvent(event);
}

} // namespace tervolo
