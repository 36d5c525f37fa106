#pragma once

#include "app/program.h"
#include "support/scripted_prompts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tervolo {
class Form1;
}

namespace tervolo::test {

// A program object with its windows, a folder for pictures and a scripted
// prompt service; rectangle flights are switched off.
class ProgramFixture : public testing::Test {
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    // Creates the program (with a command line) and runs the start sequence.
    Form1 &startMainWindow(const QStringList &arguments = {});
    // A folder of one-colour pictures, named as given; returns the folder with "/".
    QString folderOf(const QStringList &names);
    QString picturePath(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::unique_ptr<Program> program;
};

} // namespace tervolo::test
