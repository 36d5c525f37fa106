/*
 * Runs the start: it reads the switches and the folder, then either shows the start-up screen or
 * goes straight to the main window. The main window is loaded behind a loading window that is
 * deleted afterwards. A static pointer makes the one instance reachable through current(). Windows
 * are held through QPointer, so one deleted elsewhere reads as null.
 */
#include "core/program.h"

#include "core/dialog_routines.h"
#include "core/loading_window.h"
#include "core/startup_screen.h"
#include "platform/folders.h"
#include "platform/settings_files.h"
#include "viewer/main_window.h"

#include <QApplication>
#include <QTimer>

namespace tervolo {
namespace {

Program *currentProgram = nullptr;

} // namespace

Program::Program(const QStringList &arguments) : m_commandLine(arguments.join(QLatin1Char(' ')))
{
    Q_ASSERT(!currentProgram);
    currentProgram = this;
}

Program::~Program()
{
    // Every other top-level window is closed first; QPointer turns windows already gone into null,
    // and deleting null does nothing.
    unloadAllWindows();
    delete m_form1;
    delete m_form2;
    delete m_form13;
    currentProgram = nullptr;
}

Program &Program::current()
{
    Q_ASSERT(currentProgram);
    return *currentProgram;
}

bool Program::exists() { return currentProgram != nullptr; }

bool Program::Main()
{
    removeSettingsLeftovers();
    switches = readStartupSwitches();
    WinDir = windowsFolder();
    if (skipsStartupScreen(m_commandLine, switches.StartupSwitch))
        return StartMainWindow();
    m_form2 = new Form2();
    if (!loadOrReport(*m_form2, [this] { m_form2->load(); })) {
        m_form2 = nullptr;
        return false;
    }
    return true;
}

bool Program::StartMainWindow()
{
    Form13 &loading = loadingWindow();
    loading.show();
    // Painted at once, because the load that follows blocks the event loop.
    loading.repaint();
    const bool loaded = loadMainWindow();
    // The loading window goes whether or not the load worked; m_form13 then reads null, so
    // reportLoadProgress does nothing from here on.
    delete m_form13;
    if (loaded) {
        m_form1->show();
        // The first activation also when the window system does not activate
        // the new window (focus-stealing prevention, no window manager).
        QTimer::singleShot(0, m_form1, [form = m_form1] { form->Form_Activate(); });
    }
    return loaded;
}

bool Program::loadMainWindow()
{
    // A second call finds the window already loaded and returns true without loading again.
    if (m_form1)
        return true;
    m_form1 = new Form1();
    if (!loadOrReport(*m_form1, [this] { m_form1->load(); })) {
        m_form1 = nullptr;
        return false;
    }
    return true;
}

Form1 *Program::mainWindow() const { return m_form1; }
Form2 *Program::startupScreen() const { return m_form2; }

Form13 &Program::loadingWindow()
{
    if (!m_form13)
        m_form13 = new Form13();
    return *m_form13;
}

void Program::reportLoadProgress(int value)
{
    if (m_form13)
        m_form13->setProgress(value);
}

void Program::unloadAllWindows()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != m_form1.data())
            window->close();
    }
}

} // namespace tervolo
