#pragma once

#include "platform/shell/picture_clipboard.h"
#include "platform/shell/removable_drives.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace tervolo {

class Form1;
class Form3;

// What the file commands reach outside the program; a test gives its own.
struct FileCommandServices {
    std::unique_ptr<Drives> drives;              // the system's mounts when null
    std::unique_ptr<PictureClipboard> clipboard; // the desktop's clipboard when null
    QString compressProgram;                     // the one beside the viewer when empty
};

// The main window's commands on the shown file: copy the picture to the
// clipboard, copy the file through the Copy files dialog or to the first
// removable drive, delete it to the trash, rename it. They take the file
// from the main window's caption.
class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(Form1 &form, FileCommandServices services);
    ~FileCommands() override;

    void Mcopy_Click();
    void Mcoto_Click();
    void Mflop_Click();
    void MEdel_Click();
    void Mrena_Click();

    // The Copy files dialog, created on first use and kept.
    Form3 &copyDialog();

private:
    void reportMissingFile();
    void showRenamed(const QString &newPath, const QString &newName);

    Form1 &m_form;
    FileCommandServices m_services;
    QPointer<Form3> m_form3;
};

// Gives the main window's file commands their handlers; the commands live
// as long as the window.
FileCommands &wireFileCommands(Form1 &form, FileCommandServices services = {});

} // namespace tervolo
