/*
 * Builds and runs the Options dialog: four check boxes, a seconds slider with its label, six
 * transition options, and buttons for the back colour and file associations. Each load builds a
 * new OptionsModel from the running switches, the slide timer's interval and the surface's back
 * colour, then sets the controls from it. OK copies the controls into the model, lets the model
 * write the settings and the shortcut, and applies the result to the main window.
 */
#include "filetools/options_dialog.h"

#include "core/dialog_routines.h"
#include "core/shared_state.h"
#include "filetools/program_icons.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/form_controls.h"
#include "platform/forms/form_timer.h"
#include "platform/picture/picture.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace tervolo {
namespace {

QRect screenRect(const QWidget &widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

// Two lines side by side, white under dark grey: the etched separator.
QFrame *etchedLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

QRect colourChooserRect(const QRect &workArea, const QPoint &mainTopLeft)
{
    constexpr int Width = 225;
    constexpr int Height = 324;
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    // The top moves down to the work area's top, or up so the 324-pixel height ends at its bottom:
    // with a work area from 0 to 768 and a window top of 600, 600 + 324 = 924 passes 768, so the
    // top becomes 444.
    int top = mainTopLeft.y();
    if (top < workArea.y())
        top = workArea.y();
    else if (top + Height > workBottom)
        top = workBottom - Height;
    int left = mainTopLeft.x();
    if (left < workArea.x())
        left = workArea.x();
    else if (left + 450 > workRight)
        left = workRight - 453;
    return QRect(left, top, Width, Height);
}

Form11::Form11(Form1 &form, SharedState &shared, DesktopShortcut &shortcut, OpenAssociations openAssociations,
               QWidget *parent)
    : QDialog(parent), m_form(form), m_shared(shared), m_shortcut(shortcut),
      m_openAssociations(std::move(openAssociations))
{
    setWindowTitle(QStringLiteral("Options"));
    setFixedBorder(*this, FixedBorder::Dialog);
    buildControls();
    // Must follow buildControls, which creates the dialog's layout; layout() is null before that
    // call.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form11::buildControls()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(14, 12, 14, 12);
    const char *const checks[] = {"I want to see the startup screen", "I want to see control less full screen",
                                  "I want to see animated gif file with animation",
                                  "I want to create a shortcut on desktop"};
    // The captions array has one entry per box in m_check, in the order Check1 to Check4.
    for (std::size_t i = 0; i < m_check.size(); ++i) {
        m_check[i] = new QCheckBox(QLatin1String(checks[i]), this);
        page->addWidget(m_check[i]);
    }

    auto *frame1 = new FormFrame(QStringLiteral("Timed (automatic) slide show"), this);
    auto *slideRow = new QHBoxLayout(frame1);
    m_slider = new QSlider(Qt::Horizontal, frame1);
    m_slider->setRange(0, OptionsModel::SliderMaximum);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setPageStep(1);
    m_label1 = new QLabel(QStringLiteral("1"), frame1);
    // Sized for the label of 10 seconds, the widest value, so the label keeps its width as the
    // slider moves.
    m_label1->setMinimumWidth(m_label1->fontMetrics().horizontalAdvance(OptionsModel::sliderLabel(10)) + 4);
    slideRow->addWidget(m_slider, 1);
    slideRow->addWidget(m_label1);
    connect(m_slider, &QSlider::valueChanged, this, &Form11::Slider1_Change);
    page->addWidget(frame1);

    auto *frame2 = new FormFrame(QStringLiteral("Animation on fullscreen"), this);
    auto *effects = new QGridLayout(frame2);
    for (std::size_t i = 0; i < m_aniOpt.size(); ++i) {
        m_aniOpt[i] = new QRadioButton(QLatin1String(OptionsModel::transitionCaptions[i]), frame2);
        // Three rows per column give two columns of options: index 4, Fly from left, lands in row
        // 1, column 1.
        effects->addWidget(m_aniOpt[i], int(i % 3), int(i / 3));
    }
    page->addWidget(frame2);

    auto *tools = new QHBoxLayout;
    m_command1 = new QPushButton(QStringLiteral("Back &colour.."), this);
    m_command4 = new QPushButton(QStringLiteral("&Set file association..."), this);
    tools->addWidget(m_command1);
    tools->addWidget(m_command4);
    tools->addStretch(1);
    page->addLayout(tools);
    page->addWidget(etchedLine(this));

    auto *buttons = new QHBoxLayout;
    m_command2 = new QPushButton(QStringLiteral("OK"), this);
    m_command3 = new QPushButton(QStringLiteral("Cancel"), this);
    m_command2->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_command2);
    buttons->addWidget(m_command3);
    page->addLayout(buttons);

    connect(m_command1, &QPushButton::clicked, this, &Form11::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &Form11::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &QDialog::reject);
    // The button is passed to the association callback; when no callback was given, the click does
    // nothing.
    connect(m_command4, &QPushButton::clicked, this, [this] {
        if (m_openAssociations)
            m_openAssociations(*m_command4);
    });
}

void Form11::load()
{
    setWindowIcon(m_form.windowIcon());
    const OptionsSettings current{m_shared.switches, m_form.Timer1().interval(),
                                  colorNumber(m_form.surface().backColor())};
    // emplace replaces any model from an earlier opening, so each opening starts from the running
    // settings and not from a cancelled one's edits.
    m_model.emplace(current, m_shortcut);
    m_slider->setValue(m_model->slider);
    // Called directly because setValue emits valueChanged only on a change, and the label must be
    // set even when the slider already held this value.
    Slider1_Change(m_model->slider);
    Check1().setChecked(m_model->startupScreen);
    Check2().setChecked(m_model->controlLessFullScreen);
    Check3().setChecked(m_model->animatedGif);
    Check4().setChecked(m_model->desktopShortcut);
    AniOPT(m_model->transition).setChecked(true);
    m_command2->setFocus();
}

void Form11::Slider1_Change(int value) { m_label1->setText(OptionsModel::sliderLabel(value)); }

void Form11::Command1_Click()
{
    // Before load there is no model to hold the colour, so the click is ignored.
    if (!m_model)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    flyRectangleUntilLanded(screenRect(*m_command1), colourChooserRect(workArea, m_form.frameGeometry().topLeft()));
    // The chooser opens only after the flight call returns; a cancelled choice leaves the model's
    // colour unchanged.
    m_model->chooseBackColor();
}

void Form11::readControls()
{
    m_model->startupScreen = Check1().isChecked();
    m_model->controlLessFullScreen = Check2().isChecked();
    m_model->animatedGif = Check3().isChecked();
    m_model->desktopShortcut = Check4().isChecked();
    m_model->slider = m_slider->value();
    // The first ticked option wins; if none is ticked, the model keeps its transition.
    for (std::size_t i = 0; i < m_aniOpt.size(); ++i) {
        if (m_aniOpt[i]->isChecked()) {
            m_model->transition = int(i);
            break;
        }
    }
}

void Form11::Command2_Click()
{
    if (!m_model)
        return;
    readControls();
    // The shortcut names the program's icon, which the desktop looks up in
    // the icon theme; without it the shortcut still starts the program.
    if (m_model->desktopShortcut)
        installProgramIcons();
    // Filled with the running values, so any field that accept does not reach is passed on by
    // apply unchanged.
    OptionsSettings settings{m_shared.switches, m_form.Timer1().interval(), colorNumber(m_form.surface().backColor())};
    // An OK that ends early keeps what it had set before the failure.
    m_model->accept(settings, m_shortcut);
    apply(settings);
    accept();
}

void Form11::apply(const OptionsSettings &settings)
{
    m_shared.switches = settings.switches;
    m_form.surface().setBackColor(colorFromNumber(settings.backColor));
    // Clearing shows the new back colour at once; Select_sub then redraws the shown picture when
    // there is one.
    m_form.surface().Cls();
    if (!m_form.Picture2().isEmpty())
        m_form.Select_sub();
    m_form.Timer1().setInterval(settings.slideIntervalMs);
}

void Form11::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormEdge(painter, rect());
}

} // namespace tervolo
