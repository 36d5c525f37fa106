#include "libs/settings/safe_file.h"

#include "libs/settings/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

bool writeAll(int fd, const QByteArray &content)
{
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Qt's file classes take names as UTF-8 and cannot reach a name with bytes
// outside it: such a target is written here by its own bytes, the same way.
WriteResult writeByNativeName(const QString &target, const QByteArray &content,
                              QFileDevice::Permissions newFilePermissions)
{
    const QByteArray name = toNativeName(target);
    struct stat existing {};
    const bool existed = ::stat(name.constData(), &existing) == 0;
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return {false, systemReason(errno)};
    const mode_t mode = existed ? existing.st_mode & 07777 : modeOf(newFilePermissions);
    const bool written = writeAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written || ::rename(temporary.constData(), name.constData()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        return {false, systemReason(error)};
    }
    return {true, {}};
}

} // namespace

WriteResult writeFileAtomically(const QString &target, const QByteArray &content,
                                QFileDevice::Permissions newFilePermissions)
{
    if (hasForeignBytes(target))
        return writeByNativeName(target, content, newFilePermissions);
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

std::optional<QByteArray> readFileContent(const QString &path, QString *error)
{
    const int fd = ::open(toNativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int reason = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = systemReason(reason);
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return content;
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(toNativeName(a).constData(), &sa) != 0 || ::stat(toNativeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

WriteResult copyFileSafely(const QString &source, const QString &target)
{
    if (isSameFile(source, target))
        return {false, QStringLiteral("The source and the destination are the same file.")};
    QString reason;
    const std::optional<QByteArray> content = readFileContent(source, &reason);
    if (!content)
        return {false, reason};
    return writeFileAtomically(target, *content);
}

} // namespace tervolo
