#include "platform/shell/launcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace tervolo {

LaunchWindow launchWindowOf(std::chrono::milliseconds length)
{
    return [length](QObject &opener, std::function<void()> close) {
        QTimer::singleShot(length, &opener, std::move(close));
    };
}

void openWithDesktop(const QString &documentOrUrl, const std::function<void(bool)> &done, const LaunchWindow &window)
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
    // Without a desktop of its own xdg-open waits for the viewer it started
    // and, when that one ends badly, tries the next and ends with "nothing
    // could open it" - long after the launch. Only its answer within the
    // window counts; a later end is the viewer's own business.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [answered, done](bool ok) {
        if (!*answered) {
            *answered = true;
            done(ok);
        }
    };
    window(*process, [answer] { answer(true); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int exitCode, QProcess::ExitStatus status) {
                         answer(status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            answer(false);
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
