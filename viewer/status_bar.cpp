#include "viewer/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

namespace tervolo {
namespace {

struct PanelDesign {
    int width; // 0 = takes the free space
    const char *toolTip;
};

constexpr PanelDesign Panels[PanelStatusBar::PanelCount] = {
    {96, "Total Image file in the folder"},
    {40, "File pattern"},
    {0, "File name"},
    {84, "File size (approx.)"},
    {48, nullptr},
    {170, "Loading time or Error description"},
    {72, nullptr},
};

// A panel keeps its design width while there is room and gives way evenly
// when the window is narrow, its text cut at its edge rather than drawn over
// its neighbour.
class Panel : public QLabel {
public:
    Panel(QWidget *parent, int width) : QLabel(parent), m_width(width)
    {
        setSizePolicy(width > 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {m_width > 0 ? m_width : 120, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {8, QLabel::minimumSizeHint().height()}; }

private:
    int m_width;
};

QLabel *sunkenLabel(QWidget *parent, int width = 0)
{
    auto *label = new Panel(parent, width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setMargin(1);
    return label;
}

} // namespace

PanelStatusBar::PanelStatusBar(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFixedHeight(22);

    m_panelRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_panelRow);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const PanelDesign &design : Panels) {
        QLabel *panel = sunkenLabel(m_panelRow, design.width);
        if (design.toolTip)
            panel->setToolTip(QString::fromLatin1(design.toolTip));
        row->addWidget(panel, design.width > 0 ? 0 : 1);
        m_panels << panel;
    }
    // Panel 3 holds its icon in a small label inside its own frame.
    m_icon = new QLabel(m_panels[2]);
    m_icon->setGeometry(2, 1, 18, 18);
    m_panels[2]->setIndent(20);
    m_panels[6]->setText(QStringLiteral("TERVOLO "));

    m_simpleLabel = sunkenLabel(this);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_panelRow);
    stack->addWidget(m_simpleLabel);
}

QLabel *PanelStatusBar::label(int panel) const
{
    return panel >= 1 && panel <= PanelCount ? m_panels.at(panel - 1) : nullptr;
}

QString PanelStatusBar::panelText(int panel) const
{
    const QLabel *l = label(panel);
    return l ? l->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    if (QLabel *l = label(panel))
        l->setText(text);
}

QString PanelStatusBar::panelToolTip(int panel) const
{
    const QLabel *l = label(panel);
    return l ? l->toolTip() : QString();
}

void PanelStatusBar::setPanelPicture(int panel, const QPixmap &picture)
{
    if (panel != 3)
        return;
    m_picture = picture;
    m_icon->setPixmap(picture);
}

QPixmap PanelStatusBar::panelPicture(int panel) const { return panel == 3 ? m_picture : QPixmap(); }

void PanelStatusBar::setSimple(bool simple)
{
    m_simple = simple;
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(simple ? 1 : 0);
}

QString PanelStatusBar::simpleText() const { return m_simpleLabel->text(); }

void PanelStatusBar::setSimpleText(const QString &text) { m_simpleLabel->setText(text); }

} // namespace tervolo
