/*
 * Shows a frameless, elliptical start-up window with a background, an animation drawn from a cell
 * sheet, an image button labelled OK and a check box. A timer advances the animation back and
 * forth and repaints only the cell's area. One event filter serves the button, its label and the
 * check box: it handles the pressed look, starting on release, the focus marks and Enter from any
 * control. StartMainWindow runs once: it stops the timer, calls the start callback, then closes
 * and deletes the window, and on failure ends the program with status 1. Ticking the box writes
 * StartupSwitch in the shared state.
 */
#include "core/startup_screen.h"

#include "core/resource_pictures.h"
#include "core/shared_state.h"
#include "core/window_geometry.h"
#include "platform/forms/form_timer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegion>

namespace tervolo {
namespace {

// The animation picture is a grid of 7 x 3 cells; each cell's size is the sheet's width over the
// columns and its height over the rows.
constexpr int SheetColumns = 7;
constexpr int SheetRows = 3;

// A dotted outline in dark cyan that marks the control with the focus.
class FocusMark : public QWidget {
public:
    FocusMark(QWidget *parent, bool oval) : QWidget(parent), m_oval(oval)
    {
        // Clicks pass through the mark to the control beneath it, so the mark never takes the
        // press itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, m_oval);
        painter.setPen(QPen(QColor(0, 128, 128), 1, Qt::DotLine));
        // The half-pixel inset puts the one-pixel pen on pixel centres inside the widget: for a 20
        // x 10 mark the outline runs from 0.5 to 19.5 and from 0.5 to 9.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_oval)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }

private:
    bool m_oval;
};

} // namespace

int StartupAnimation::tick()
{
    // The step reverses at either end before moving, so each end cell comes once per pass: with
    // four cells, starting at 1 with step +1, the cells run 1, 2, 3, 2, 1, 0, 1.
    if (m_cellNo == 0 || m_cellNo == CellCount - 1)
        m_cellStep = -m_cellStep;
    const int cell = m_cellNo;
    m_cellNo += m_cellStep;
    return cell;
}

Form2::Form2(SharedState &shared, std::function<bool()> startMainWindow, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_shared(shared),
      m_startMainWindow(std::move(startMainWindow))
{
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(applicationIcon());
    setFixedSize(twipsSize(6000, 5850));
    m_background = resourcePixmap(QStringLiteral(":/artwork/startup/background.png"));
    m_cells = resourcePixmap(QStringLiteral(":/artwork/startup/animation.png"));
    m_released = resourcePixmap(QStringLiteral(":/artwork/startup/button-released.png"));
    m_pressed = resourcePixmap(QStringLiteral(":/artwork/startup/button-pressed.png"));

    m_button = new QLabel(this);
    m_button->setGeometry(twipsRect(2400, 4080, 1335, 735));
    m_button->setPixmap(m_released);
    m_button->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_button->setFocusPolicy(Qt::StrongFocus);
    // The button, its label and the check box all report to eventFilter, so clicks on the label
    // count as clicks on OK.
    m_button->installEventFilter(this);
    m_okLabel = new QLabel(QStringLiteral("OK"), m_button);
    m_okLabel->setGeometry(twipsRect(120, 120, 975, 375));
    m_okLabel->setAlignment(Qt::AlignCenter);
    m_okLabel->setFont(QFont(QStringLiteral("Times New Roman"), 16, QFont::Bold));
    m_okLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    m_okLabel->installEventFilter(this);
    m_buttonFocus = new FocusMark(m_button, true);
    m_buttonFocus->setGeometry(twipsRect(240, 120, 735, 375));

    m_check = new QCheckBox(this);
    m_check->setGeometry(twipsRect(1920, 5235, 195, 255));
    m_check->installEventFilter(this);
    m_checkFocus = new FocusMark(this, false);
    m_checkFocus->setGeometry(twipsRect(1875, 5205, 285, 315));
    auto *text = new QLabel(QStringLiteral("Don't show this screen again"), this);
    // The design's small dialog font; wider fonts would run past the ellipse.
    QFont small = text->font();
    small.setPixelSize(10);
    text->setFont(small);
    const QRect place = twipsRect(2160, 5280, 2295, 255);
    // The label widens to the text's advance plus 2 pixels when the text is wider than the
    // designed place, and never narrows below it.
    text->setGeometry(place.x(), place.y(),
                      qMax(place.width(), text->fontMetrics().horizontalAdvance(text->text()) + 2), place.height());
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    connect(m_check, &QCheckBox::toggled, this,
            [this](bool ticked) { m_shared.switches.StartupSwitch = ticked ? 1 : 0; });
    setTabOrder(m_button, m_check);

    m_timer = new FormTimer(this, 100, false);
    connect(m_timer, &FormTimer::timeout, this, &Form2::Timer1_Timer);
}

void Form2::load()
{
    show();
    // Both masks are ellipses given in pixels; outside them the window is not drawn and takes no
    // clicks.
    m_button->setMask(QRegion(2, 2, 78, 40, QRegion::Ellipse));
    setMask(QRegion(0, 0, 396, 389, QRegion::Ellipse));
    centerOnScreen(*this);
    raise();
    activateWindow();
    m_button->setFocus();
    // The animation starts only once the window is shown and has the focus.
    m_timer->setEnabled(true);
}

void Form2::Timer1_Timer()
{
    m_paintedCell = m_animation.tick();
    // Only the cell's area is repainted, e.g. 100 x 100 for a sheet of 700 x 300.
    update(QRect(twipsPoint(495, 1960), QSize(m_cells.width() / SheetColumns, m_cells.height() / SheetRows)));
}

void Form2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    if (m_paintedCell < 0 || m_cells.isNull())
        return;
    const int w = m_cells.width() / SheetColumns;
    const int h = m_cells.height() / SheetRows;
    // The cell number gives the sheet column and row: with 100 x 100 cells, cell 9 is column 2,
    // row 1, read from (200, 100).
    const QRect cell((m_paintedCell % SheetColumns) * w, (m_paintedCell / SheetColumns) * h, w, h);
    painter.drawPixmap(twipsPoint(495, 1960), m_cells, cell);
}

void Form2::setPressedLook(bool pressed)
{
    m_button->setPixmap(pressed ? m_pressed : m_released);
    m_okLabel->setStyleSheet(pressed ? QStringLiteral("color: blue; background: transparent;")
                                     : QStringLiteral("color: black; background: transparent;"));
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    const bool onButton = watched == m_button || watched == m_okLabel;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onButton)
            setPressedLook(true);
        break;
    case QEvent::MouseButtonRelease:
        // Released anywhere, the press on OK counts.
        if (onButton) {
            setPressedLook(false);
            StartMainWindow();
            return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        (watched == m_check ? m_checkFocus : m_buttonFocus)->setVisible(event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress: {
        // Key preview: Enter presses OK whichever control has the focus.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    // The pressed look is not put back, because the window closes straight after.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        setPressedLook(true);
        StartMainWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

// OK is the only way on: the window system's close would leave the program
// running with no window.
void Form2::closeEvent(QCloseEvent *event)
{
    if (m_started)
        event->accept();
    else
        event->ignore();
}

void Form2::StartMainWindow()
{
    if (m_started)
        return;
    // Set before anything else, so that an Enter or a release arriving while the callback runs
    // returns at once and close() is accepted.
    m_started = true;
    m_timer->setEnabled(false);
    const bool started = m_startMainWindow && m_startMainWindow();
    close();
    // Deleted later, because this runs inside the window's own event handling; the exit is only
    // requested when a callback was given and reported failure.
    deleteLater();
    if (!started && m_startMainWindow)
        QCoreApplication::exit(1);
}

} // namespace tervolo
