#include "core/loading_window.h"

#include "core/window_geometry.h"

#include <QLabel>
#include <QProgressBar>

namespace tervolo {

Form13::Form13(QWidget *parent) : QFrame(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(twipsSize(4320, 690));
    auto *label = new QLabel(QStringLiteral("Loading............."), this);
    label->setGeometry(twipsRect(120, 0, 4095, 255));
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 18);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(twipsRect(120, 240, 4095, 375));
    centerOnScreen(*this);
}

void Form13::setProgress(int value)
{
    m_progress->setValue(value);
    m_progress->repaint();
}

} // namespace tervolo
