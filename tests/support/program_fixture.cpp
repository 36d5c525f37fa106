/*
 * Test fixture that runs the program's start sequence and supplies picture folders. It owns the
 * program together with the temporary folder and the scripted prompts its tests use.
 */
#include "support/program_fixture.h"

#include "libs/settings/folders.h"
#include "platform/forms/animated_rectangle.h"
#include "support/pictures.h"
#include "viewer/main_window.h"

namespace tervolo::test {

ProgramFixture::ProgramFixture() { setRectangleAnimationTime(0); }

// Destroys the program first, while the prompt script and the folder still exist.
ProgramFixture::~ProgramFixture() { program.reset(); }

Form1 &ProgramFixture::startMainWindow(const QStringList &arguments)
{
    program = std::make_unique<Program>(arguments);
    // WinDir is set before the start sequence, so that startup sees it.
    program->shared().WinDir = windowsFolder();
    if (!program->StartMainWindow())
        throw std::runtime_error("the main window did not load");
    return *program->mainWindow();
}

QString ProgramFixture::folderOf(const QStringList &names)
{
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    int i = 0;
    for (const QString &name : names)
        writePicture(folder.filePath(name), QSize(40 + 10 * i, 30), colors[i % 5]), ++i;
    return folder.path() + QLatin1Char('/');
}

} // namespace tervolo::test
