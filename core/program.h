#pragma once

#include "core/startup_switches.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace tervolo {

class Form1;
class Form2;
class Form13;

// The program object: the start procedure, the values every window shares,
// and the one instance of each window, created on first use. Windows reach
// each other through it.
class Program : public QObject {
    Q_OBJECT
public:
    // The arguments after the program name; they form the command line.
    explicit Program(const QStringList &arguments);
    ~Program() override;

    static Program &current();
    static bool exists();

    // The command line as one text: the arguments joined by blanks.
    const QString &commandLine() const { return m_commandLine; }

    // Shared values of the windows.
    StartupSwitches switches;
    QString WinDir;          // the program's private folder, without a trailing "/"
    double DisplayScale = 0; // the factor of the last drawing of the picture
    qint16 KeepZoomOnce = 0; // the next list click loads even with the list hidden, keeping the zoom
    QString CurPassword;     // the container password last accepted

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

    // Moves the loading window's progress bar, when the loading window is up.
    void reportLoadProgress(int value);
    // Closes every window of the program (the main window's unload).
    void unloadAllWindows();

private:
    bool loadMainWindow();

    QString m_commandLine;
    QPointer<Form1> m_form1;
    QPointer<Form2> m_form2;
    QPointer<Form13> m_form13;
};

} // namespace tervolo
