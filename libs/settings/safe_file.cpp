#include "libs/settings/safe_file.h"

#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tervolo {
namespace {

constexpr int StepCount = int(WriteStep::FolderSync) + 1;
std::array<std::atomic<int>, StepCount> injectedErrno{};
std::atomic<const std::function<void(WriteStep)> *> stepWatch{nullptr};

// True (with errno set) when a test has made this step fail.
bool injectedFault(WriteStep step)
{
    if (const std::function<void(WriteStep)> *seen = stepWatch.load())
        (*seen)(step);
    const int errnoValue = injectedErrno[size_t(step)].load();
    if (errnoValue == 0)
        return false;
    errno = errnoValue;
    return true;
}

// A full disk fails every block written, whichever road it takes.
bool injectedCopyFault()
{
    if (injectedFault(WriteStep::KernelCopy))
        return true;
    const int errnoValue = injectedErrno[size_t(WriteStep::Write)].load();
    if (errnoValue == 0)
        return false;
    errno = errnoValue;
    return true;
}

// The largest block one kernel call copies: a file of any size moves in
// steps that a write kept waiting (or killed) can stop between.
constexpr qint64 KernelBlock = qint64(8) * 1024 * 1024;
// The buffer of the blocks that the kernel does not copy.
constexpr qsizetype BufferBlock = qsizetype(256) * 1024;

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

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : name.left(slash);
}

// The pattern's six X made letters and digits at random, as mkstemp makes them.
void fillPattern(QByteArray &pattern)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // Unlikely (the kernel's pool not ready yet): different enough for
        // the retries, which is all that a name needs.
        const unsigned mixed = counter.fetch_add(0x9E3779B9u) ^ unsigned(::getpid()) * 2654435761u;
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = (unsigned char)(mixed >> (i * 5));
    }
    char *x = pattern.data() + pattern.size() - 6;
    for (size_t i = 0; i < sizeof random; ++i)
        x[i] = letters[random[i] % (sizeof letters - 1)];
}

// Errors that say the file system has no unnamed files (EISDIR from a
// kernel older than them), not that the folder cannot be written.
bool refusesUnnamedFiles(int errnoValue)
{
    return errnoValue == EOPNOTSUPP || errnoValue == EISDIR || errnoValue == EINVAL;
}

// An unnamed file gets its name through its entry in /proc (linkat with
// AT_EMPTY_PATH needs a privilege); without /proc a named one is used.
bool canNameUnnamedFiles()
{
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// Errors by which the kernel declines to copy between two files (another
// file system, one without the call), so that the program's buffer must.
bool refusesKernelCopy(int errnoValue)
{
    return errnoValue == EXDEV || errnoValue == EINVAL || errnoValue == ENOSYS || errnoValue == EOPNOTSUPP
        || errnoValue == EBADF;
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

WriteResult success() { return {true, 0, {}}; }

WriteResult syncFolderByName(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not read cannot be opened to be
    // synced: its entries stand as the system keeps them.
    if (fd < 0 && errno == EACCES)
        return success();
    if (fd < 0)
        return failure(errorNumberOfWrite(errno));
    // Some file systems keep no folder to sync and say so.
    const bool synced = !injectedFault(WriteStep::FolderSync) && (::fsync(fd) == 0 || errno == EINVAL);
    const int reason = errno;
    ::close(fd);
    return synced ? success() : failure(errorNumberOfWrite(reason));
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
    if (injectedFault(WriteStep::Create))
        return fail(errno);
    m_kernelCopies = true;
    if (canNameUnnamedFiles()) {
        const int fd = injectedFault(WriteStep::Unnamed)
            ? -1
            : ::open(folderOf(name).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            m_fd = fd;
            return success();
        }
        if (!refusesUnnamedFiles(errno))
            return fail(errno);
    }
    QByteArray temporary = siblingNamePattern(name);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    m_fd = fd;
    m_temporary = temporary;
    return success();
}

bool SafeFile::giveName()
{
    if (!m_temporary.isEmpty())
        return true;
    if (injectedFault(WriteStep::Link))
        return false;
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(m_fd);
    QByteArray temporary = siblingNamePattern(toNativeName(m_target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillPattern(temporary);
        if (::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

QString SafeFile::temporaryPath()
{
    if (m_fd < 0 || !giveName())
        return {};
    return fromNativeName(m_temporary);
}

WriteResult SafeFile::write(QByteArrayView content)
{
    if (m_fd < 0)
        return fail(EBADF);
    if (const int error = writeAll(content.data(), size_t(content.size()), std::nullopt))
        return fail(error);
    return success();
}

// Writes all of `data` into the temporary file, at `at` when given (where the
// file stands does not move), else where it stands; 0 or the errno.
int SafeFile::writeAll(const char *data, size_t size, std::optional<off_t> at)
{
    for (size_t done = 0; done < size;) {
        const ssize_t written = injectedFault(WriteStep::Write) ? -1
            : at ? ::pwrite(m_fd, data + done, size - done, *at + off_t(done))
                 : ::write(m_fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        done += size_t(written);
    }
    return 0;
}

// Copies `length` bytes from `from` in source to `to` in the temporary file,
// by the kernel while it agrees, else through the buffer. 0 or the errno
// (`readFailed` tells a source that could not be read); `copied` falls short
// of `length` when the source ended first.
int SafeFile::copyBlocks(int source, off_t from, off_t to, qint64 length, qint64 *copied, bool *readFailed)
{
    *copied = 0;
    while (m_kernelCopies && *copied < length) {
        loff_t in = from + *copied;
        loff_t out = to + *copied;
        const ssize_t moved = injectedCopyFault()
            ? -1
            : ::copy_file_range(source, &in, m_fd, &out, size_t(std::min(length - *copied, KernelBlock)), 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && refusesKernelCopy(errno)) {
            m_kernelCopies = false;
            continue;
        }
        if (moved < 0)
            return errno;
        // Some file systems copy nothing rather than refuse: the buffer
        // then finds whether the source has really ended.
        if (moved == 0) {
            m_kernelCopies = false;
            continue;
        }
        *copied += moved;
    }
    return copyThroughBuffer(source, from, to, length, copied, readFailed);
}

// Goes on with a copy through the buffer, from `copied` bytes on to
// `length`: read from `from` in source and written at `to` in the temporary
// file, or both where they stand when not given (a source that cannot seek).
// As copyBlocks.
int SafeFile::copyThroughBuffer(int source, std::optional<off_t> from, std::optional<off_t> to, qint64 length,
                                qint64 *copied, bool *readFailed)
{
    while (*copied < length) {
        if (m_buffer.isEmpty())
            m_buffer.resize(BufferBlock);
        const size_t wanted = size_t(std::min<qint64>(length - *copied, m_buffer.size()));
        const ssize_t got =
            from ? ::pread(source, m_buffer.data(), wanted, *from + *copied) : ::read(source, m_buffer.data(), wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *readFailed = true;
            return errno;
        }
        if (got == 0)
            return 0;
        const std::optional<off_t> at = to ? std::optional<off_t>(*to + *copied) : std::nullopt;
        if (const int error = writeAll(m_buffer.constData(), size_t(got), at))
            return error;
        *copied += got;
    }
    return 0;
}

WriteResult SafeFile::writeFrom(int sourceFd)
{
    if (m_fd < 0)
        return fail(EBADF);
    struct stat source {};
    if (::fstat(sourceFd, &source) != 0)
        return failRead(errno);
    return writeFrom(sourceFd, source);
}

WriteResult SafeFile::writeFrom(int sourceFd, const struct stat &source)
{
    if (m_fd < 0)
        return fail(EBADF);
    const off_t base = ::lseek(m_fd, 0, SEEK_CUR);
    if (base < 0)
        return fail(errno);
    bool readFailed = false;
    // A file that tells no size (a pipe, the kernel's own files) is read to its end.
    if (!S_ISREG(source.st_mode) || source.st_size == 0) {
        qint64 copied = 0;
        const int error = copyThroughBuffer(sourceFd, std::nullopt, std::nullopt, std::numeric_limits<qint64>::max(),
                                            &copied, &readFailed);
        if (error)
            return readFailed ? failRead(error) : fail(error);
        return success();
    }
    // Only the parts that hold data are copied: the copy of a sparse file
    // is as sparse, and takes no more disk than its source.
    off_t end = source.st_size;
    for (off_t at = 0; at < end;) {
        off_t data = ::lseek(sourceFd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        off_t hole = end;
        if (data < 0) {
            data = at; // a file system that cannot tell its holes: all of it is data
        } else {
            hole = ::lseek(sourceFd, data, SEEK_HOLE);
            hole = hole < 0 ? end : std::min(hole, end);
        }
        if (data >= end)
            break;
        qint64 copied = 0;
        if (const int error = copyBlocks(sourceFd, data, base + data, hole - data, &copied, &readFailed))
            return readFailed ? failRead(error) : fail(error);
        if (copied < hole - data) {
            end = data + copied; // the source was cut short meanwhile
            break;
        }
        at = hole;
    }
    if (injectedFault(WriteStep::Write) || ::ftruncate(m_fd, base + end) != 0
        || ::lseek(m_fd, base + end, SEEK_SET) < 0)
        return fail(errno);
    return success();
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
    // The name comes only now that the file is whole.
    if (!giveName())
        return fail(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return fail(errno);
    if (injectedFault(WriteStep::Rename) || ::rename(m_temporary.constData(), name.constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    return syncFolderByName(folderOf(name));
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

WriteResult SafeFile::failRead(int errnoValue)
{
    discard();
    return failure(errorNumberFromErrno(errnoValue));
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
    const auto sameFile = [] {
        return failure(ErrPathFileAccess, QStringLiteral("The source and the destination are the same file."));
    };
    const int fd = ::open(toNativeName(source).constData(), O_RDONLY | O_CLOEXEC);
    // A source that cannot be opened is still named as the target itself
    // when it is, as one that can be.
    if (fd < 0) {
        const int reason = errno;
        return isSameFile(source, target) ? sameFile() : failure(errorNumberFromErrno(reason));
    }
    // The open file's own identity and size serve every check and the copy:
    // its name may point elsewhere by now.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int reason = errno;
        ::close(fd);
        return failure(errorNumberFromErrno(reason));
    }
    struct stat targetStat {};
    if (::stat(toNativeName(target).constData(), &targetStat) == 0 && st.st_dev == targetStat.st_dev
        && st.st_ino == targetStat.st_ino) {
        ::close(fd);
        return sameFile();
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return failure(errorNumberFromErrno(EISDIR));
    }
    SafeFile file(target);
    WriteResult result = file.open();
    if (result.ok)
        result = file.writeFrom(fd, st);
    if (result.ok)
        result = file.commit();
    ::close(fd);
    return result;
}

WriteResult syncFolder(const QString &folder) { return syncFolderByName(toNativeName(folder)); }

QByteArray siblingNamePattern(const QByteArray &name, bool hidden)
{
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray base = name.mid(slash + 1);
    qsizetype room = 200;
    while (room < base.size() && (uchar(base.at(room)) & 0xC0) == 0x80)
        --room;
    base.truncate(room);
    return name.left(slash + 1) + (hidden ? "." : "") + base + ".XXXXXX";
}

int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the no-replace form: a hard link fails on an
    // existing target just the same.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) != 0) {
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    return 0;
}

int renameWithoutReplacing(const QString &from, const QString &to)
{
    return renameWithoutReplacing(toNativeName(from), toNativeName(to));
}

InjectedWriteFault::InjectedWriteFault(WriteStep step, int errnoValue)
    : m_step(step), m_previous(injectedErrno[size_t(step)].exchange(errnoValue))
{
}

InjectedWriteFault::~InjectedWriteFault() { injectedErrno[size_t(m_step)] = m_previous; }

WriteStepWatch::WriteStepWatch(std::function<void(WriteStep)> seen)
    : m_seen(std::move(seen)), m_previous(stepWatch.exchange(&m_seen))
{
}

WriteStepWatch::~WriteStepWatch() { stepWatch = m_previous; }

} // namespace tervolo
