#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tervolo {

struct WriteResult {
    bool ok = false;
    int number = 0; // the run-time error when ok is false ("Disk full" is 61)
    QString error;  // its description, or a reason of our own
};

inline constexpr QFileDevice::Permissions NewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// One file written safely: the content goes into a temporary file beside the
// target, which is synced and then renamed over the target's name, so a
// failure at any step leaves an earlier file exactly as it was. A link at the
// name is replaced by the new file, never written through: a link planted in
// a shared folder cannot steer the write into another one. A new file gets
// the given permissions; a regular file that is replaced passes its own on.
// Names with bytes outside UTF-8 (fromNativeName) are reached by their bytes.
//
// Someone else may fill the temporary file by its name (the printer writes
// its PDF so); commit() then syncs and renames what is there. An uncommitted
// temporary file is removed when the object goes.
class SafeFile {
public:
    explicit SafeFile(QString target, QFileDevice::Permissions newFilePermissions = NewFilePermissions);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file (mode 0600) beside the target.
    WriteResult open();
    // Its name, once open() has succeeded.
    QString temporaryPath() const;
    // Appends to the temporary file.
    WriteResult write(QByteArrayView content);
    // Syncs the temporary file to the disk and renames it over the target.
    WriteResult commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const QString &target() const { return m_target; }

private:
    WriteResult fail(int errnoValue);

    QString m_target;
    QFileDevice::Permissions m_newFilePermissions;
    QByteArray m_temporary; // the temporary file's name, as bytes
    int m_fd = -1;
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

// Copies source over target through writeFileAtomically; refuses a target that
// is the source itself, which would otherwise truncate it.
WriteResult copyFileSafely(const QString &source, const QString &target);

// The steps of a safe write at which a test can make the system fail.
enum class WriteStep { Create, Write, Sync, Rename };

// For tests: while it lives, `step` of every safe write fails with the system
// error `errnoValue`, as a full disk or a broken device would make it fail.
class InjectedWriteFault {
public:
    InjectedWriteFault(WriteStep step, int errnoValue);
    ~InjectedWriteFault();
    InjectedWriteFault(const InjectedWriteFault &) = delete;
    InjectedWriteFault &operator=(const InjectedWriteFault &) = delete;
};

} // namespace tervolo
