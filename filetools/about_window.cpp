/*
 * Builds the About dialog, fills it on each load and undoes that on close. load sets the pictures
 * and pauses the main window's slide show. It fills the version and owner labels and starts a 300
 * ms timer that swaps the design picture and the program icon. done stops the timer and resumes
 * the slide show before closing, which pairs each load with the close that follows it.
 */
#include "filetools/about_window.h"

#include "core/dialog_routines.h"
#include "core/resource_pictures.h"
#include "core/window_geometry.h"
#include "filetools/about_info.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/form_timer.h"
#include "viewer/main_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace tervolo {
namespace {

constexpr int BlinkIntervalMs = 300;
constexpr int IconSide = 32;
// This program reports the NT family, whose owner lives under "windows nt".
constexpr int PlatformId = 2;

} // namespace

Form7::Form7(Form1 &form, QWidget *parent) : QDialog(parent), m_form(form)
{
    setWindowTitle(QStringLiteral("About Tervolo"));
    setFixedBorder(*this, FixedBorder::Dialog);
    // At 15 twips per pixel, 4215 by 2565 twips becomes 281 by 171 pixels, while the controls
    // below are placed in pixels directly.
    setFixedSize(twipsSize(4215, 2565));

    m_image1 = new QLabel(this);
    m_image1->setGeometry(26, 24, IconSide, IconSide);
    m_label1 = new QLabel(QStringLiteral("Tervolo"), this);
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    m_label1->setGeometry(74, 22, 186, 20);
    m_label2 = new QLabel(this);
    m_label2->setGeometry(74, 46, 186, 18);
    m_label3 = new QLabel(this);
    m_label3->setGeometry(74, 66, 186, 18);
    // Plain text keeps an owner name read from the registry from being taken as rich text.
    m_label3->setTextFormat(Qt::PlainText);

    m_command2 = new QPushButton(QStringLiteral("&SYSTEM INFO..."), this);
    m_command2->setGeometry(74, 122, 112, 26);
    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setGeometry(194, 122, 64, 26);
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_command2, &QPushButton::clicked, this, &Form7::Command2_Click);

    m_timer1 = new FormTimer(this, BlinkIntervalMs, false);
    connect(m_timer1, &FormTimer::timeout, this, &Form7::Timer1_Timer);
}

void Form7::load()
{
    setWindowIcon(m_form.windowIcon());
    m_designPicture = resourcePixmap(QStringLiteral(":/artwork/about/picture.png"));
    // A missing design picture throws before the slide show is paused or the timer is started.
    if (m_designPicture.isNull())
        throw RuntimeError(ErrInvalidPicture);
    m_mainIcon = applicationIcon().pixmap(IconSide, IconSide);
    showImage(true);
    m_slidePause.pause(&m_form.slideShow());
    m_label2->setText(versionLabel());
    m_label3->setText(registeredOwner(PlatformId));
    // Blinking starts after the design picture is shown, so the first tick swaps to the program
    // icon.
    m_timer1->setEnabled(true);
    centerOnScreen(*this);
    m_command1->setFocus();
}

void Form7::showImage(bool design)
{
    m_showsDesign = design;
    m_image1->setPixmap(design ? m_designPicture : m_mainIcon);
}

void Form7::Timer1_Timer() { showImage(!m_showsDesign); }

void Form7::Command2_Click() { StartSysInfo(); }

void Form7::done(int result)
{
    m_timer1->setEnabled(false);
    m_slidePause.resume();
    QDialog::done(result);
}

void Form7::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Two raised frames 5 pixels apart and a sunken one inside them.
    QPainter painter(this);
    const QRect client = rect();
    DrawFormEdge(painter, client);
    DrawFormEdge(painter, client.adjusted(5, 5, -5, -5));
    qDrawWinPanel(&painter, client.adjusted(10, 10, -10, -10), palette(), true);
}

} // namespace tervolo
