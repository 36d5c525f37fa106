#include "platform/shell/launcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tervolo {

void openWithDesktop(const QString &documentOrUrl, const std::function<void(bool)> &done)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        done(false);
        return;
    }
    // Owned by the application, so that one still running when the program
    // ends is taken down with it rather than left behind.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({documentOrUrl});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // xdg-open may stay until the program it started ends; only its own
    // failure matters here, so the answer comes from its exit status.
    QObject::connect(process, &QProcess::finished, process, [process, done](int exitCode, QProcess::ExitStatus status) {
        done(status == QProcess::NormalExit && exitCode == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            done(false);
            process->deleteLater();
        }
    });
    process->start();
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    // Removable drives mark every file executable; only a real program or
    // script is started directly, a picture goes to its viewer.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head
        == QByteArray("\x7f"
                      "ELF")
        || head.startsWith("#!");
}

} // namespace tervolo
