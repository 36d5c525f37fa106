/*
 * Holds the windows and services behind the Options, wallpaper, Developer's Information and About
 * commands, and connects those menu items to them. Each call creates one OptionsCommands object,
 * parented to the main window so that it is destroyed along with it. Every handler captures a
 * pointer to that object. Windows are created on first use, kept for later clicks and loaded again
 * before each showing.
 */
#include "filetools/options_commands.h"

#include "core/dialog_routines.h"
#include "core/shared_state.h"
#include "filetools/about_window.h"
#include "filetools/association_dialog.h"
#include "filetools/developer_window.h"
#include "filetools/options_dialog.h"
#include "filetools/wallpaper_command.h"
#include "platform/picture/picture.h"
#include "platform/shell/desktop_shortcut.h"
#include "platform/shell/program_runner.h"
#include "platform/shell/wallpaper.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"

#include <QPointer>

namespace tervolo {
namespace {

// The windows and services of these commands, living as long as the main window.
class OptionsCommands : public QObject {
public:
    // m_runner is declared before m_wallpaper, so it is already constructed when m_wallpaper is
    // given it.
    OptionsCommands(Form1 &form, SharedState &shared)
        : QObject(&form), m_form(form), m_shared(shared), m_wallpaper(m_runner)
    {
    }

    void Moption_Click()
    {
        // Parented to the main window, so unlike the About and Developer windows it is not deleted
        // here; ShowFileAssociations serves its file-association button.
        if (!m_options)
            m_options = new Form11(m_form, m_shared, m_shortcut, ShowFileAssociations, &m_form);
        if (loadOrReport(*m_options, [this] { m_options->load(); }))
            ShowFormAnimated(m_form, *m_options);
    }

    void setWallpaper(const QString &tile, const QString &style)
    {
        SetWallpaper(tile, style, {m_form.Caption(), m_form.Picture2(), m_form.surface().backColor(), m_shared.WinDir},
                     m_wallpaper);
    }

    void ATVO_Click() { showOwnerless(m_about); }
    void HdInfor_Click() { showOwnerless(m_developer); }

    ~OptionsCommands() override
    {
        // Windows without an owner are not the main window's children.
        delete m_about;
        delete m_developer;
    }

private:
    template <typename Window>
    void showOwnerless(QPointer<Window> &window)
    {
        // Built with the main window but not as its child, which is why the destructor deletes
        // these windows itself.
        if (!window)
            window = new Window(m_form);
        // The window is shown modally only when loadOrReport returns true.
        if (loadOrReport(*window, [&window] { window->load(); }))
            window->exec();
    }

    Form1 &m_form;
    SharedState &m_shared;
    DesktopFolderShortcut m_shortcut;
    SystemProgramRunner m_runner;
    DesktopWallpaperSetter m_wallpaper;
    QPointer<Form11> m_options;
    QPointer<Form7> m_about;
    QPointer<Form4> m_developer;
};

} // namespace

void wireOptionsCommands(Form1 &form, SharedState &shared)
{
    auto *commands = new OptionsCommands(form, shared);
    CommandSet &set = form.commands();
    set.setHandler(MenuItem::Moption, [commands] { commands->Moption_Click(); });
    // Tile passes "1" as the tile value and Center passes "0"; both pass "0" as the style.
    set.setHandler(MenuItem::Tile, [commands] { commands->setWallpaper(QStringLiteral("1"), QStringLiteral("0")); });
    set.setHandler(MenuItem::Cen, [commands] { commands->setWallpaper(QStringLiteral("0"), QStringLiteral("0")); });
    set.setHandler(MenuItem::HdInfor, [commands] { commands->HdInfor_Click(); });
    set.setHandler(MenuItem::ATVO, [commands] { commands->ATVO_Click(); });
}

} // namespace tervolo
