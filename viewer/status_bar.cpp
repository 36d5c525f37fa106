#include "viewer/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

namespace tervolo {
namespace {

struct PanelDesign {
    int width; // 0 = takes the free space
    const char *toolTip;
    Qt::TextElideMode elide;
};

constexpr PanelDesign Panels[PanelStatusBar::PanelCount] = {
    {96, "Total Image file in the folder", Qt::ElideRight},
    {40, "File pattern", Qt::ElideRight},
    {0, "File name", Qt::ElideMiddle}, // the extension stays in view
    {84, "File size (approx.)", Qt::ElideRight},
    {48, nullptr, Qt::ElideRight},
    {170, "Loading time or Error description", Qt::ElideRight},
    {72, nullptr, Qt::ElideRight},
};

// When the bar is too narrow for every panel at its design width, panels go
// whole, the least telling first (the product name, the extension that the
// name shows too, the size, the load time), rather than all of them
// shrinking to fragments. The name then gives way, shortened with "…".
constexpr int DropOrder[] = {7, 2, 4, 6, 5, 1};
constexpr int NameMinimumWidth = 64;
constexpr int RowMargin = 2;
constexpr int RowSpacing = 2;

} // namespace

// A panel keeps its design width; the name panel takes the free space. A
// text longer than its panel is shortened with "…", never cut at the edge.
class StatusBarPanel : public QLabel {
public:
    StatusBarPanel(QWidget *parent, int width, Qt::TextElideMode elide) : QLabel(parent), m_width(width), m_elide(elide)
    {
        setSizePolicy(width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {m_width > 0 ? m_width : 120, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override
    {
        return {m_width > 0 ? m_width : NameMinimumWidth, QLabel::minimumSizeHint().height()};
    }
    int designWidth() const { return m_width; }

    const QString &fullText() const { return m_full; }
    void setFullText(const QString &text)
    {
        m_full = text;
        showText();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        showText();
    }

private:
    void showText()
    {
        const int room = contentsRect().width() - 2 * margin() - qMax(indent(), 0) - 2;
        setText(fontMetrics().elidedText(m_full, m_elide, qMax(room, 0)));
    }

    int m_width;
    Qt::TextElideMode m_elide;
    QString m_full;
};

namespace {

StatusBarPanel *sunkenLabel(QWidget *parent, int width = 0, Qt::TextElideMode elide = Qt::ElideRight)
{
    auto *label = new StatusBarPanel(parent, width, elide);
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
    row->setContentsMargins(RowMargin, RowMargin, RowMargin, RowMargin);
    row->setSpacing(RowSpacing);
    for (const PanelDesign &design : Panels) {
        StatusBarPanel *panel = sunkenLabel(m_panelRow, design.width, design.elide);
        if (design.toolTip)
            panel->setToolTip(QString::fromLatin1(design.toolTip));
        row->addWidget(panel, design.width > 0 ? 0 : 1);
        m_panels << panel;
    }
    // StatusBarPanel 3 holds its icon in a small label inside its own frame.
    m_icon = new QLabel(m_panels[2]);
    m_icon->setGeometry(2, 1, 18, 18);
    m_panels[2]->setIndent(20);
    m_panels[6]->setFullText(QStringLiteral("TERVOLO "));

    m_simpleLabel = sunkenLabel(this);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The bar takes the width it is given and fits its panels to it.
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    stack->addWidget(m_panelRow);
    stack->addWidget(m_simpleLabel);
}

StatusBarPanel *PanelStatusBar::label(int panel) const
{
    return panel >= 1 && panel <= PanelCount ? m_panels.at(panel - 1) : nullptr;
}

QString PanelStatusBar::panelText(int panel) const
{
    const StatusBarPanel *l = label(panel);
    return l ? l->fullText() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    if (StatusBarPanel *l = label(panel))
        l->setFullText(text);
}

QString PanelStatusBar::shownPanelText(int panel) const
{
    const StatusBarPanel *l = label(panel);
    return l && !l->isHidden() ? l->text() : QString();
}

void PanelStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPanels();
}

void PanelStatusBar::fitPanels()
{
    int needed = 2 * RowMargin + NameMinimumWidth;
    for (const StatusBarPanel *panel : std::as_const(m_panels))
        needed += panel->designWidth() > 0 ? panel->designWidth() + RowSpacing : 0;
    QList<bool> shown(PanelCount, true);
    for (const int panel : DropOrder) {
        if (needed <= width())
            break;
        shown[panel - 1] = false;
        needed -= m_panels.at(panel - 1)->designWidth() + RowSpacing;
    }
    for (int i = 0; i < PanelCount; ++i)
        m_panels.at(i)->setHidden(!shown.at(i));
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

QString PanelStatusBar::simpleText() const { return m_simpleLabel->fullText(); }

void PanelStatusBar::setSimpleText(const QString &text) { m_simpleLabel->setFullText(text); }

} // namespace tervolo
