#include "modes/modes_commands.h"

#include "core/dialog_routines.h"
#include "modes/screen_saver.h"
#include "modes/thumbnail_window.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tervolo {
namespace {

// The modes' windows, one of each, made when first asked for.
class ModesWindows : public QObject {
public:
    explicit ModesWindows(Form1 &form) : QObject(&form), m_form(form) {}
    ~ModesWindows() override { delete m_form5; }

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
        QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        if (!m_form5)
            m_form5 = new Form5();
        if (loadOrReport(*m_form5, [this, screen] { m_form5->Form_Load(*screen); }))
            m_form5->showSaver();
    }

private:
    Form1 &m_form;
    QPointer<Form15> m_form15;
    QPointer<Form5> m_form5;
};

} // namespace

void wireModesCommands(Form1 &form)
{
    auto *windows = new ModesWindows(form);
    CommandSet &commands = form.commands();
    commands.setHandler(MenuItem::MTview, [windows] { windows->MTview_Click(); });
    commands.setHandler(MenuItem::Msaver, [windows] { windows->Msaver_Click(); });
    commands.setHandler(MenuItem::Mpsaver, [windows] { windows->Msaver_Click(); });
}

} // namespace tervolo
