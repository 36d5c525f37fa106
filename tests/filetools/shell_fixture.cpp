/*
 * Helpers for the file tool tests: a shell script that records its arguments, the main window
 * opened on one freshly written picture, and desktop entries installed under the test's data
 * folder.
 */
#include "shell_fixture.h"

#include "libs/settings/folders.h"
#include "platform/forms/file_list_box.h"
#include "support/pictures.h"
#include "support/test_environment.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tervolo::test {

// The temporary folder and both files go away with the object, so the output must be read while it
// lives.
RecordingProgram::RecordingProgram()
    : m_dir(QDir::tempPath() + QStringLiteral("/tervolo recorder XXXXXX")),
      m_path(m_dir.filePath(QStringLiteral("record args"))), m_output(m_dir.filePath(QStringLiteral("args.txt")))
{
    // Written whole and then renamed, so a half-written list is never read.
    writeFile(m_path,
              "#!/bin/sh\nout='" + QFile::encodeName(m_output)
                  + "'\n: > \"$out.tmp\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                    "mv \"$out.tmp\" \"$out\"\n");
    // Owner execute lets the script be run directly by its path.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList RecordingProgram::arguments() const
{
    // Waits up to 5000 ms for the renamed file, so only a complete list is read.
    if (!QTest::qWaitFor([this] { return QFile::exists(m_output); }, 5000))
        return {};
    // Empty lines are skipped, so an empty argument does not appear in the list.
    return QString::fromUtf8(readFile(m_output)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Form1 &ShownPicture::showPicture(const QString &name)
{
    const QString dir = folder.filePath(QStringLiteral("my pictures"));
    // mkpath leaves an existing folder alone.
    QDir().mkpath(dir);
    shown = dir + QLatin1Char('/') + name;
    writePicture(shown, {40, 30}, Qt::red);
    Form1 &form = startMainWindow();
    // The document gets the folder with a trailing slash, while the file list gets it without one.
    form.document().setCurrentFolder(dir + QLatin1Char('/'));
    form.File1().setPath(dir);
    form.File1().setListIndex(0);
    return form;
}

void installApplication(const QString &id, const QString &name, const QString &exec, const QString &icon)
{
    // XDG_DATA_DIRS is pointed at a folder under dataHome() into which nothing is written here,
    // leaving only the entries written into dataHome()/applications.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataHome() + QStringLiteral("/no-system")));
    QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n";
    if (!icon.isEmpty())
        entry += "Icon=" + icon.toUtf8() + "\n";
    writeFile(dataHome() + QStringLiteral("/applications/") + id, entry);
}

} // namespace tervolo::test
