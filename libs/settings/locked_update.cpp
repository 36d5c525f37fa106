#include "libs/settings/locked_update.h"

#include "libs/settings/safe_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace tervolo {
namespace {

constexpr qint64 LockTimeoutMs = 10000;

// QLockFile's own waiting doubles a 100 ms sleep, which makes two busy
// processes take turns at a crawl; short polls keep the hand-over quick.
bool acquire(QLockFile &lock)
{
    QElapsedTimer timer;
    timer.start();
    auto pause = std::chrono::milliseconds(1);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || timer.elapsed() > LockTimeoutMs)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
    return true;
}

} // namespace

FileContent readWholeFile(const QString &path)
{
    FileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.exists = QFileInfo::exists(path);
        content.readable = !content.exists;
        return content;
    }
    content.exists = true;
    if (file.size() > MaxSettingsFileSize) {
        content.readable = false;
        return content;
    }
    content.bytes = file.readAll();
    content.readable = file.error() == QFileDevice::NoError;
    return content;
}

QString keepFileAside(const QString &path)
{
    QString target = path + QStringLiteral(".corrupt");
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        if (n > 1000)
            return {};
        target = path + QStringLiteral(".corrupt.") + QString::number(n);
    }
    return QFile::rename(path, target) ? target : QString();
}

UpdateStatus updateFileLocked(const QString &path,
                              const std::function<FileChange(const FileContent &)> &change,
                              QFileDevice::Permissions newFilePermissions)
{
    // QLockFile cannot tell two holders inside one process apart, so the
    // threads of this process queue here first.
    static std::mutex processLock;
    const std::lock_guard<std::mutex> guard(processLock);

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!acquire(lock))
        return UpdateStatus::LockFailed;
    const FileContent current = readWholeFile(path);
    if (!current.readable)
        return UpdateStatus::ReadFailed;
    const FileChange result = change(current);
    if (!result.write)
        return UpdateStatus::Done;
    if (result.keepAside && current.exists) {
        const QString kept = keepFileAside(path);
        if (kept.isEmpty())
            return UpdateStatus::KeepAsideFailed;
        qWarning("%s was damaged; it is kept as %s and written anew.", qPrintable(path),
                 qPrintable(kept));
    }
    return writeFileAtomically(path, result.content, newFilePermissions).ok
               ? UpdateStatus::Done
               : UpdateStatus::WriteFailed;
}

} // namespace tervolo
