#include "modes/modes_commands.h"

#include "core/dialog_routines.h"
#include "core/shared_state.h"
#include "modes/full_screen_tools.h"
#include "modes/full_screen_view.h"
#include "modes/screen_saver.h"
#include "modes/thumbnail_window.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace tervolo {
namespace {

// The modes' windows, one of each, made when first asked for.
class ModesWindows : public QObject {
public:
    ModesWindows(Form1 &form, SharedState &shared) : QObject(&form), m_form(form), m_shared(shared) {}
    ~ModesWindows() override
    {
        delete m_form5;
        delete m_form6;
    }

    void MTview_Click()
    {
        if (!m_form15)
            m_form15 = new Form15(m_form);
        if (loadOrReport(*m_form15, [this] { m_form15->Form_Load(); }))
            ShowFormAnimated(m_form, *m_form15);
    }

    // The saver has no owner: it lies over every window of the desktop.
    void Msaver_Click()
    {
        if (m_saverDue)
            return;
        m_saverDue = true;
        QTimer::singleShot(Form5::SnapshotDelayMs, this, [this] {
            m_saverDue = false;
            startSaver();
        });
    }

    // Full screen in a window of its own, or the main window itself
    // without its bars, as the switch says.
    void Mfull_Click()
    {
        if (m_shared.switches.ControlLessSwitch != 0)
            showFullScreenView();
        else
            enterWindowedFullScreen();
    }

    // The popup's item goes back when the in-window full screen is on.
    void Mpfull_Click()
    {
        if (m_form.WindowedFullScreen())
            m_form.Nor_screen();
        else
            Mfull_Click();
    }

private:
    void startSaver()
    {
        QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        if (!m_form5)
            m_form5 = new Form5();
        if (loadOrReport(*m_form5, [this, screen] { m_form5->Form_Load(*screen); }))
            m_form5->showSaver();
    }

    void showFullScreenView()
    {
        // The view takes the screen; an animation left running would draw
        // on behind it.
        if (m_shared.switches.AnimateGifSwitch == 1) {
            m_form.Timer3().setEnabled(false);
            m_form.surface().Cls();
        }
        if (!m_form6)
            m_form6 = new Form6(m_form, m_shared);
        if (m_form6->isVisible() || loadOrReport(*m_form6, [this] { m_form6->Form_Load(); }))
            m_form6->showView();
    }

    void enterWindowedFullScreen()
    {
        m_form.enterWindowedFullScreen();
        if (!m_form12)
            m_form12 = new Form12(m_form);
        if (loadOrReport(*m_form12, [this] { m_form12->Form_Load(); }))
            m_form12->showTools();
    }

    Form1 &m_form;
    SharedState &m_shared;
    QPointer<Form15> m_form15;
    QPointer<Form5> m_form5;
    QPointer<Form6> m_form6;
    QPointer<Form12> m_form12;
    bool m_saverDue = false;
};

} // namespace

void wireModesCommands(Form1 &form, SharedState &shared)
{
    auto *windows = new ModesWindows(form, shared);
    CommandSet &commands = form.commands();
    commands.setHandler(MenuItem::MTview, [windows] { windows->MTview_Click(); });
    commands.setHandler(MenuItem::Msaver, [windows] { windows->Msaver_Click(); });
    commands.setHandler(MenuItem::Mpsaver, [windows] { windows->Msaver_Click(); });
    commands.setHandler(MenuItem::Mfull, [windows] { windows->Mfull_Click(); });
    commands.setHandler(MenuItem::Mpfull, [windows] { windows->Mpfull_Click(); });
}

} // namespace tervolo
