#include "libs/settings/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace tervolo {

WriteResult writeFileAtomically(const QString &target, const QByteArray &content,
                                QFileDevice::Permissions newFilePermissions)
{
    const bool existed = QFileInfo::exists(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (!existed)
        file.setPermissions(newFilePermissions);
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

WriteResult copyFileSafely(const QString &source, const QString &target)
{
    if (isSameFile(source, target))
        return {false, QStringLiteral("The source and the destination are the same file.")};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {false, in.errorString()};
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return {false, in.errorString()};
    return writeFileAtomically(target, content);
}

} // namespace tervolo
