#include "libs/settings/safe_file.h"

#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tervolo {
namespace {

std::atomic<int> faultStep{-1};
std::atomic<int> faultErrno{0};

// True (with errno set) when a test has made this step fail.
bool injectedFault(WriteStep step)
{
    if (faultStep.load() != int(step))
        return false;
    errno = faultErrno.load();
    return true;
}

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

// The temporary file's name pattern: beside the name itself (never beside a
// link's target), short enough that the suffix cannot make it too long. A
// long name is cut between characters, so that a UTF-8 name keeps a UTF-8
// temporary name that Qt's file classes (the printer's) can reach.
QByteArray temporaryPattern(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = target.mid(slash + 1);
    qsizetype room = 200;
    while (room < name.size() && (uchar(name.at(room)) & 0xC0) == 0x80)
        --room;
    name.truncate(room);
    return target.left(slash + 1) + name + ".XXXXXX";
}

// The whole file by its name's bytes; nothing, and errno in `reason`, when it cannot be read.
std::optional<QByteArray> readWhole(const QString &path, int *reason)
{
    const int fd = ::open(toNativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = errno;
        return std::nullopt;
    }
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *reason = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.append(buffer, got);
    }
    ::close(fd);
    return content;
}

WriteResult failure(int number, QString reason = {})
{
    return {false, number, reason.isEmpty() ? errorDescription(number) : std::move(reason)};
}

} // namespace

SafeFile::SafeFile(QString target, QFileDevice::Permissions newFilePermissions)
    : m_target(std::move(target)), m_newFilePermissions(newFilePermissions)
{
}

SafeFile::~SafeFile() { discard(); }

WriteResult SafeFile::open()
{
    discard();
    if (m_target.isEmpty())
        return failure(ErrBadFileName);
    const QByteArray name = toNativeName(m_target);
    struct stat existing {};
    // Found now rather than at the rename, before any work is spent.
    if (::lstat(name.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    QByteArray temporary = temporaryPattern(name);
    const int fd = injectedFault(WriteStep::Create) ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    m_fd = fd;
    m_temporary = temporary;
    return {true, 0, {}};
}

QString SafeFile::temporaryPath() const { return fromNativeName(m_temporary); }

WriteResult SafeFile::write(QByteArrayView content)
{
    if (m_fd < 0)
        return fail(EBADF);
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written =
            injectedFault(WriteStep::Write) ? -1 : ::write(m_fd, content.data() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(errno);
        if (written == 0)
            return fail(ENOSPC);
        done += written;
    }
    return {true, 0, {}};
}

WriteResult SafeFile::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    const QByteArray name = toNativeName(m_target);
    struct stat existing {};
    const bool replacesAFile = ::lstat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t mode = replacesAFile ? existing.st_mode & 07777 : modeOf(m_newFilePermissions);
    // Delayed allocation reports a full disk only here: the sync is what
    // tells that the file is whole on the disk.
    if (::fchmod(m_fd, mode) != 0 || injectedFault(WriteStep::Sync) || ::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return fail(errno);
    if (injectedFault(WriteStep::Rename) || ::rename(m_temporary.constData(), name.constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    return {true, 0, {}};
}

void SafeFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlink(std::exchange(m_temporary, {}).constData());
}

WriteResult SafeFile::fail(int errnoValue)
{
    discard();
    return failure(errorNumberOfWrite(errnoValue));
}

WriteResult writeFileAtomically(const QString &target, const QByteArray &content,
                                QFileDevice::Permissions newFilePermissions)
{
    SafeFile file(target, newFilePermissions);
    WriteResult result = file.open();
    if (result.ok)
        result = file.write(content);
    if (result.ok)
        result = file.commit();
    return result;
}

std::optional<QByteArray> readFileContent(const QString &path, QString *error)
{
    int reason = 0;
    std::optional<QByteArray> content = readWhole(path, &reason);
    if (!content && error)
        *error = errorDescription(errorNumberFromErrno(reason));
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
        return failure(ErrPathFileAccess, QStringLiteral("The source and the destination are the same file."));
    int reason = 0;
    const std::optional<QByteArray> content = readWhole(source, &reason);
    if (!content)
        return failure(errorNumberFromErrno(reason));
    return writeFileAtomically(target, *content);
}

InjectedWriteFault::InjectedWriteFault(WriteStep step, int errnoValue)
{
    faultErrno = errnoValue;
    faultStep = int(step);
}

InjectedWriteFault::~InjectedWriteFault() { faultStep = -1; }

} // namespace tervolo
