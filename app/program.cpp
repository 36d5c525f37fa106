#include "app/program.h"

#include "container/container_commands.h"
#include "container/decompression_commands.h"
#include "container/kyv_viewing.h"
#include "core/dialog_routines.h"
#include "core/loading_window.h"
#include "core/resource_pictures.h"
#include "core/startup_screen.h"
#include "filetools/file_commands.h"
#include "filetools/options_commands.h"
#include "filetools/shell_commands.h"
#include "libs/settings/folders.h"
#include "libs/settings/settings_files.h"
#include "modes/modes_commands.h"
#include "platform/forms/first_frame.h"
#include "printing/printing_commands.h"
#include "printing/printing_service.h"
#include "viewer/main_window.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace tervolo {

Program::Program(const QStringList &arguments) { m_shared.commandLine = arguments.join(QLatin1Char(' ')); }

Program::~Program()
{
    UnloadAllWindows(m_form1);
    delete m_form1;
    delete m_form2;
    delete m_form13;
}

bool Program::Main()
{
    removeSettingsLeftovers();
    m_shared.switches = readStartupSwitches();
    m_shared.WinDir = windowsFolder();
    if (skipsStartupScreen(m_shared.commandLine, m_shared.switches.StartupSwitch))
        return StartMainWindow();
    readyForText();
    giveProgramIcon(applicationIcon());
    m_form2 = new Form2(m_shared, [this] { return StartMainWindow(); });
    if (!loadOrReport(*m_form2, [this] { m_form2->load(); })) {
        m_form2 = nullptr;
        return false;
    }
    return true;
}

bool Program::StartMainWindow()
{
    // The loading window is made and shown while fontconfig reads its
    // configuration: it measures no text until it is painted. The main
    // window's build is the first to measure text, so the wait comes here.
    Form13 &loading = loadingWindow();
    loading.show();
    readyForText();
    // Built while the window system maps the loading window; nothing of it
    // shows before its load.
    createMainWindowOnce();
    loading.waitUntilDrawn();
    const bool loaded = loadMainWindow();
    delete m_form13;
    giveProgramIcon(loaded ? m_form1->windowIcon() : applicationIcon());
    if (loaded) {
        showFilledByWindowSystem(*m_form1);
        // The first activation also when the window system does not activate
        // the new window (focus-stealing prevention, no window manager).
        QTimer::singleShot(0, m_form1, [form = m_form1] { form->Form_Activate(); });
    }
    return loaded;
}

Form1 *Program::createMainWindow() { return new Form1(m_shared); }

void Program::readyForText()
{
    if (const std::shared_ptr<FontConfiguration> fonts = std::exchange(m_shared.fontConfiguration, nullptr))
        fonts->wait();
}

void Program::giveProgramIcon(const QIcon &icon)
{
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}

void Program::createMainWindowOnce()
{
    if (m_form1)
        return;
    m_form1 = createMainWindow();
    connect(m_form1, &Form1::loadProgress, this, [this](int step) {
        if (m_form13)
            m_form13->setProgress(step);
    });
    wireCommands(*m_form1);
}

bool Program::loadMainWindow()
{
    if (m_loaded)
        return true;
    createMainWindowOnce();
    if (!loadOrReport(*m_form1, [this] { m_form1->load(); })) {
        m_form1 = nullptr;
        return false;
    }
    m_loaded = true;
    return true;
}

void Program::wireCommands(Form1 &form)
{
    form.setContainerDecoder(decodeKyvForViewing);
    wireOptionsCommands(form, m_shared);
    wireShellCommands(form);
    wireModesCommands(form, m_shared);
    wireFileCommands(form);
    wireDecompressionCommand(form);
    wireContainerCommands(form, m_shared);
    wirePrintingCommands(form, m_shared, *new PrintingService(this));
}

Form1 *Program::mainWindow() const { return m_loaded ? m_form1.data() : nullptr; }
Form2 *Program::startupScreen() const { return m_form2; }

Form13 &Program::loadingWindow()
{
    if (!m_form13)
        m_form13 = new Form13();
    return *m_form13;
}

} // namespace tervolo
