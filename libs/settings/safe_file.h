#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace tervolo {

struct WriteResult {
    bool ok = false;
    int number = 0; // the run-time error when ok is false ("Disk full" is 61)
    QString error;  // its description, or a reason of our own
};

inline constexpr QFileDevice::Permissions NewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// One file written safely: the content goes into a temporary file in the
// target's folder, which is synced and then renamed over the target's name,
// and the folder is synced after the rename, so a failure at any step leaves
// an earlier file exactly as it was and a reported success survives a power
// cut. Where the file system allows, the temporary file has no name until it
// is whole (it gets one just before the rename): a write that is killed, or
// a crash, leaves nothing behind in the user's folder. A link at the name is
// replaced by the new file, never written through: a link planted in a
// shared folder cannot steer the write into another one. A new file gets the
// given permissions; a regular file that is replaced passes its own on.
// Names with bytes outside UTF-8 (fromNativeName) are reached by their bytes.
//
// An uncommitted temporary file is removed when the object goes.
class SafeFile {
public:
    explicit SafeFile(QString target, QFileDevice::Permissions newFilePermissions = NewFilePermissions);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file (mode 0600) in the target's folder.
    WriteResult open();
    // Appends to the temporary file.
    WriteResult write(QByteArrayView content);
    // Appends the whole of an open file, read from its start, in blocks: the
    // kernel copies them where the file system can (btrfs and XFS then share
    // them), else they pass through a small buffer; a hole stays a hole.
    // Memory stays a few blocks whatever the file's size.
    WriteResult writeFrom(int sourceFd);
    // The same for a source whose fstat the caller holds already.
    WriteResult writeFrom(int sourceFd, const struct stat &source);
    // Syncs the temporary file, renames it over the target and syncs the folder.
    WriteResult commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    // For a writer that fills the temporary file by its name: its name beside
    // the target, given to it now when it had none ("" when that fails).
    // commit() takes what that writer left there.
    QString temporaryPath();

    const QString &target() const { return m_target; }

private:
    WriteResult fail(int errnoValue);
    WriteResult failRead(int errnoValue);
    bool giveName();
    int writeAll(const char *data, size_t size, std::optional<off_t> at);
    int copyBlocks(int source, off_t from, off_t to, qint64 length, qint64 *copied, bool *readFailed);
    int copyThroughBuffer(int source, std::optional<off_t> from, std::optional<off_t> to, qint64 length, qint64 *copied,
                          bool *readFailed);

    QString m_target;
    QFileDevice::Permissions m_newFilePermissions;
    QByteArray m_temporary; // the temporary file's name, as bytes; empty while it has none
    int m_fd = -1;
    bool m_kernelCopies = true; // false once the file system refused the kernel's copy
    QByteArray m_buffer;        // the blocks that the kernel does not copy pass through here
};

// The whole content written through a SafeFile.
WriteResult writeFileAtomically(const QString &target, const QByteArray &content,
                                QFileDevice::Permissions newFilePermissions = NewFilePermissions);

// The whole content of a file, read by its name's own bytes; nothing (and the
// run-time error's description in `error`) when it cannot be read.
std::optional<QByteArray> readFileContent(const QString &path, QString *error = nullptr);

// True when both paths name one existing file (the same inode), also through
// links or different spellings.
bool isSameFile(const QString &a, const QString &b);

// Copies source over target through a SafeFile, block by block (writeFrom);
// refuses a target that is the source itself, which would otherwise truncate it.
WriteResult copyFileSafely(const QString &source, const QString &target);

// Syncs a folder after a rename or a link in it, so that the new entry
// survives a power cut; fails as a write does.
WriteResult syncFolder(const QString &folder);

// Renames without ever replacing: 0, or the errno of the failure (EEXIST when
// the name is taken, also by an entry that came after any check).
int renameWithoutReplacing(const QString &from, const QString &to);
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to);

// A pattern for mkstemp beside the name (never beside a link's target): the
// name, hidden behind a dot if asked, cut short enough that the suffix cannot
// make it too long, then ".XXXXXX". The cut falls between characters, so a
// UTF-8 name keeps a UTF-8 sibling that Qt's file classes can reach.
QByteArray siblingNamePattern(const QByteArray &name, bool hidden = false);

// The steps of a safe write at which a test can make the system fail.
enum class WriteStep {
    Create,     // the temporary file, with or without a name
    Unnamed,    // only the unnamed one: EOPNOTSUPP here takes a named one, as on a file system without them
    Write,      // every block written, by either road of writeFrom too
    KernelCopy, // a block that the kernel copies: EXDEV here takes the buffer, as between two file systems
    Sync,       // the temporary file's sync
    Link,       // the name given to an unnamed temporary file
    Rename,     // the rename over the target
    FolderSync, // the folder's sync (syncFolder)
};

// For tests: while it lives, `step` of every safe write fails with the system
// error `errnoValue`, as a full disk or a broken device would make it fail.
// Faults at different steps hold together.
class InjectedWriteFault {
public:
    InjectedWriteFault(WriteStep step, int errnoValue);
    ~InjectedWriteFault();
    InjectedWriteFault(const InjectedWriteFault &) = delete;
    InjectedWriteFault &operator=(const InjectedWriteFault &) = delete;

private:
    WriteStep m_step;
    int m_previous;
};

// For tests: while it lives, `seen` is called with each step of every safe
// write just before it is taken (before any fault injected there), on the
// writer's thread: a test counts the steps, or holds a write at one of them.
class WriteStepWatch {
public:
    explicit WriteStepWatch(std::function<void(WriteStep)> seen);
    ~WriteStepWatch();
    WriteStepWatch(const WriteStepWatch &) = delete;
    WriteStepWatch &operator=(const WriteStepWatch &) = delete;

private:
    std::function<void(WriteStep)> m_seen;
    const std::function<void(WriteStep)> *m_previous;
};

} // namespace tervolo
