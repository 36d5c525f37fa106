/*
 * Builds the developer window and drives its three animations from three form timers. load resets
 * the images, the animation state and the line positions and pauses through m_slidePause; the
 * first activation then starts the dissolve, whose end starts the marquee and slide timers; done
 * stops every timer and resumes. The window paints only the surface image, into which the dissolve
 * copies picture cells.
 */
#include "filetools/developer_window.h"

#include "core/dialog_routines.h"
#include "core/resource_pictures.h"
#include "core/window_geometry.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/form_timer.h"
#include "viewer/main_window.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace tervolo {
namespace {

const QSize ClientSize = twipsSize(7230, 4335);

// Copies one cell's pixels; cells past the picture's edge are cut off there.
void copyCell(const QImage &from, QImage &to, const QRect &cell)
{
    // Clipping to both images keeps the scan-line indexing inside each buffer, whatever the cell's
    // rectangle.
    const QRect inside = cell.intersected(to.rect()).intersected(from.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(from.constScanLine(y));
        auto *target = reinterpret_cast<QRgb *>(to.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            target[x] = source[x];
    }
}

} // namespace

Form4::Form4(Form1 &form, QWidget *parent) : QDialog(parent), m_form(form)
{
    setWindowTitle(QLatin1String(Marquee::Caption));
    setFixedBorder(*this, FixedBorder::Dialog);
    setFixedSize(ClientSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The surface covers the whole fixed-size client area, so Qt need not clear the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);

    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    const QStringList texts = developerLines();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i] = new QLabel(texts.value(qsizetype(i)), this);
        m_lines[i]->setFont(font);
        m_lines[i]->setTextFormat(Qt::PlainText);
    }
    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setGeometry(twipsRect(6600, 3720, 495, 495));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);

    m_timer1 = new FormTimer(this, Marquee::IntervalMs, false);
    m_timer2 = new FormTimer(this, LineSlide::IntervalMs, false);
    m_dissolveTimer = new FormTimer(this, Dissolve::StepIntervalMs, false);
    connect(m_timer1, &FormTimer::timeout, this, &Form4::Timer1_Timer);
    connect(m_timer2, &FormTimer::timeout, this, &Form4::Timer2_Timer);
    connect(m_dissolveTimer, &FormTimer::timeout, this, &Form4::dissolveStep);
}

void Form4::load()
{
    setWindowIcon(m_form.windowIcon());
    const QImage picture = resourceImage(QStringLiteral(":/artwork/developer/picture.png"));
    // A picture that fails to load stops the opening with an invalid-picture error before any
    // state is reset.
    if (picture.isNull())
        throw RuntimeError(ErrInvalidPicture);
    // Scaling to the client size and converting to RGB32 lets copyCell move one QRgb per pixel
    // between buffers of equal size.
    m_picture = picture.scaled(ClientSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    m_surface = QImage(ClientSize, QImage::Format_RGB32);
    m_surface.fill(Qt::white);
    // The dissolve is cleared here and built only on first activation, so every opening replays
    // it.
    m_dissolve.reset();
    m_marquee = Marquee();
    m_slide = LineSlide();
    m_activated = false;
    setWindowTitle(m_marquee.caption());
    placeLines();
    // No timer runs until the first activation, even if one was left on before.
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_dissolveTimer->setEnabled(false);
    // Paired with resume in done, which every way of closing passes through.
    m_slidePause.pause(&m_form.slideShow());
    m_command1->setFocus();
}

void Form4::Form_Activate()
{
    // Both the activation event and the deferred call from showEvent land here; the flag lets only
    // the first start the dissolve.
    if (m_activated)
        return;
    m_activated = true;
    m_dissolve.emplace();
    m_dissolveTimer->setEnabled(true);
}

void Form4::dissolveStep()
{
    if (!m_dissolve)
        return;
    // Empty once all cells are shown, so an extra tick only repaints.
    for (const QRect &cell : m_dissolve->nextStep())
        copyCell(m_picture, m_surface, cell);
    update();
    if (!m_dissolve->finished())
        return;
    // Only now do the caption and the lines move: the picture has come in whole.
    m_dissolveTimer->setEnabled(false);
    m_timer1->setEnabled(true);
    m_timer2->setEnabled(true);
}

void Form4::Timer1_Timer() { setWindowTitle(m_marquee.tick()); }

void Form4::Timer2_Timer()
{
    const bool moving = m_slide.tick();
    // Lines are placed before the timer stops, so the last line is drawn at its stop.
    placeLines();
    if (!moving)
        m_timer2->setEnabled(false);
}

void Form4::placeLines()
{
    for (int i = 0; i < LineSlide::LineCount; ++i)
        lblDEV(i).setGeometry(
            twipsRect(m_slide.left(i), LineSlide::lineTop(i), LineSlide::LineWidth, LineSlide::LineHeight));
}

void Form4::done(int result)
{
    // Timers stop first so no tick moves the labels or the title once closing has begun.
    m_dissolveTimer->setEnabled(false);
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_slidePause.resume();
    QDialog::done(result);
}

bool Form4::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void Form4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Also when the window system does not make the new window active.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Form_Activate();
    });
}

void Form4::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

} // namespace tervolo
