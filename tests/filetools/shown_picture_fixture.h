#pragma once

#include "filetools/file_commands.h"
#include "platform/forms/file_list_box.h"
#include "platform/shell/picture_clipboard.h"
#include "platform/shell/removable_drives.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "support/program_fixture.h"

#include <QDir>
#include <QImage>

namespace tervolo::test {

// Reports the same volumes on every call.
class ListedDrives : public Drives {
public:
    explicit ListedDrives(QList<Volume> volumes) : m_volumes(std::move(volumes)) {}
    QList<Volume> volumes() const override { return m_volumes; }

private:
    QList<Volume> m_volumes;
};

class RecordingClipboard : public PictureClipboard {
public:
    // Keeps a reference, so the list must outlive the clipboard; here that list is the fixture's
    // own member.
    explicit RecordingClipboard(QList<QImage> &images) : m_images(images) {}
    bool putImage(const QImage &image) override
    {
        // A null image is refused and not recorded.
        if (image.isNull())
            return false;
        m_images.append(image);
        return true;
    }

private:
    QList<QImage> &m_images;
};

// The main window showing one picture of a folder, its file commands wired
// to drives and a clipboard of the test's own.
class ShownPicture : public ProgramFixture {
protected:
    Form1 &show(const QStringList &names, const QString &shown, QList<Volume> volumes = {})
    {
        Form1 &form = startMainWindow();
        const QString dir = folderOf(names);
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        // findName picks the row of the shown file, so the named file is selected rather than the
        // first one.
        form.File1().setListIndex(form.File1().findName(shown));
        FileCommandServices services;
        services.drives = std::make_unique<ListedDrives>(std::move(volumes));
        services.clipboard = std::make_unique<RecordingClipboard>(clipboardImages);
        // The compress program is fixed at build time by TERVOLO_COMPRESS_PROGRAM.
        services.compressProgram = QStringLiteral(TERVOLO_COMPRESS_PROGRAM);
        commands = &wireFileCommands(form, std::move(services));
        return form;
    }

    // Hidden files are listed too.
    QStringList filesIn(const QString &dir) const { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

    FileCommands *commands = nullptr;
    QList<QImage> clipboardImages;
};

} // namespace tervolo::test
