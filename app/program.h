#pragma once

#include "core/shared_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QIcon;

namespace tervolo {

class Form1;
class Form2;
class Form13;

// The program object: the start procedure, the state every window shares,
// and the one instance of each window, created on first use. It wires the
// main window's commands to the feature windows, so that the viewer never
// needs to know them.
class Program : public QObject {
    Q_OBJECT
public:
    // The arguments after the program name; they form the command line.
    explicit Program(const QStringList &arguments);
    ~Program() override;

    SharedState &shared() { return m_shared; }
    const QString &commandLine() const { return m_shared.commandLine; }

    // Reads the switches and the folder, then shows the start-up screen or
    // runs the start sequence. False when the main window could not load, so
    // the program has nothing to show and ends.
    bool Main();
    // Loading window shown, main window loaded, loading window closed, main
    // window shown. False (after the load error was reported) when the main
    // window failed to load.
    bool StartMainWindow();

    // The main window; nullptr until it has loaded.
    Form1 *mainWindow() const;
    Form13 &loadingWindow();
    Form2 *startupScreen() const;

protected:
    // The main window before its load.
    virtual Form1 *createMainWindow();

private:
    // Before the first text is measured: waits for the font configuration
    // read at start.
    void readyForText();
    // Given to the application, for every window without an icon of its own,
    // once the loading window, which carries none, is gone: a window takes
    // the application's icon also when it is on the screen already.
    static void giveProgramIcon(const QIcon &icon);
    void createMainWindowOnce();
    bool loadMainWindow();
    void wireCommands(Form1 &form);

    SharedState m_shared;
    QPointer<Form1> m_form1;
    QPointer<Form2> m_form2;
    QPointer<Form13> m_form13;
    bool m_loaded = false;
};

} // namespace tervolo
