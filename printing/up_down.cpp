/*
 * Two auto-repeating arrow buttons that split the control's height between them and report only a
 * direction through stepped.
 */
#include "printing/up_down.h"

#include <QToolButton>

namespace tervolo {
namespace {

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding an arrow keeps repeating the click, and with no focus the bound box keeps the
    // keyboard.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), m_up(arrowButton(Qt::UpArrow, this)), m_down(arrowButton(Qt::DownArrow, this))
{
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
}

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The down button takes the odd pixel: at a height of 21, up gets 10 and down gets 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace tervolo
