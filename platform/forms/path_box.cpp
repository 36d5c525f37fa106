#include "platform/forms/path_box.h"

#include <QEvent>
#include <QPainter>

namespace tervolo {
namespace {

// The room a one-line text box keeps around its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// A text box is as wide as this many characters unless its layout says more.
constexpr int HintCharacters = 17;

} // namespace

PathBox::PathBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setContentsMargins(HorizontalMargin, VerticalMargin, HorizontalMargin, VerticalMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PathBox::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateToolTip();
    update();
}

QString PathBox::shownText() const { return fontMetrics().elidedText(m_text, Qt::ElideLeft, contentsRect().width()); }

QSize PathBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QLatin1Char('x')) * HintCharacters + 2 * HorizontalMargin,
            qMax(metrics.height(), 14) + 2 * VerticalMargin};
}

QSize PathBox::minimumSizeHint() const { return {2 * HorizontalMargin, sizeHint().height()}; }

void PathBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shownText());
}

void PathBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void PathBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateToolTip();
}

// A shortened path is told whole when the pointer rests on the box.
void PathBox::updateToolTip() { setToolTip(shownText() == m_text ? QString() : m_text); }

} // namespace tervolo
