#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tervolo {

struct WriteResult {
    bool ok = false;
    QString error; // the system's reason when ok is false
};

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a failure leaves any earlier file exactly as it was.
// A new file gets the given permissions; an existing one keeps its own. A
// name with bytes outside UTF-8 (fromNativeName) is written by those bytes.
WriteResult writeFileAtomically(const QString &target, const QByteArray &content,
                                QFileDevice::Permissions newFilePermissions = QFileDevice::ReadOwner
                                    | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

// The whole content of a file, read by its name's own bytes; nothing (and the
// system's reason in `error`) when it cannot be read.
std::optional<QByteArray> readFileContent(const QString &path, QString *error = nullptr);

// True when both paths name one existing file (the same inode), also through
// links or different spellings.
bool isSameFile(const QString &a, const QString &b);

// Copies source over target through writeFileAtomically; refuses a target that
// is the source itself, which would otherwise truncate it.
WriteResult copyFileSafely(const QString &source, const QString &target);

} // namespace tervolo
