#include "modes/full_screen_tools.h"

#include "core/dialog_routines.h"
#include "core/help_window.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/key_codes.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolBar>

namespace tervolo {
namespace {

const QPoint PlaceOnScreen(16, 16);

int pixels(int twips) { return int(wholeNumber(twipsToPixels(twips))); }

} // namespace

Form12::Form12(Form1 &form)
    : QWidget(&form), m_form(form), m_toolbar(new QToolBar(this)), m_normalScreen(new QAction(this))
{
    setFixedBorder(*this, FixedBorder::ToolWindow);
    // A blank caption: an empty one would show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    setFocusPolicy(Qt::StrongFocus);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_normalScreen->setToolTip(QStringLiteral("Normal screen"));
    m_normalScreen->setText(QStringLiteral("Normal screen"));
    m_toolbar->addAction(m_normalScreen);
    m_toolbar->addAction(m_form.commands().button(ToolbarButton::ImageList));
    // The keys stay with the window, which hands them on; a focused button
    // would take Space for itself.
    for (QAction *action : m_toolbar->actions())
        m_toolbar->widgetForAction(action)->setFocusPolicy(Qt::NoFocus);
    // The design size, or more where the style's buttons need it, so that
    // neither button falls into the toolbar's overflow.
    const QSize size = QSize(pixels(750), pixels(375)).expandedTo(m_toolbar->sizeHint());
    setFixedSize(size);
    m_toolbar->setGeometry(rect());
    connect(m_normalScreen, &QAction::triggered, &m_form, &Form1::Nor_screen);
    connect(&m_form, &Form1::windowedFullScreenEnded, this, &QWidget::hide);
}

QAction &Form12::button(int index) const
{
    return index == 1 ? *m_normalScreen : *m_form.commands().button(ToolbarButton::ImageList);
}

void Form12::Form_Load() { m_normalScreen->setIcon(m_form.commands().button(ToolbarButton::FullScreen)->icon()); }

void Form12::showTools()
{
    const QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft() + PlaceOnScreen);
    show();
    raise();
}

void Form12::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int keyCode = formKeyCode(*event);
    m_form.Form_KeyDown(keyCode, formShiftMask(*event));
    if (keyCode == KeyF1)
        ShowHelpTopic(QString());
}

void Form12::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    // A held key is released once.
    if (!event->isAutoRepeat())
        m_form.Form_KeyUp(formKeyCode(*event), formShiftMask(*event));
}

void Form12::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    m_form.Nor_screen();
}

} // namespace tervolo
