#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tervolo {

struct SharedState;

// The password dialog as the container operations need it, so that they can
// run without windows in tests.
class PasswordQuestions {
public:
    virtual ~PasswordQuestions();
    // Asks until the stored password is typed (which makes it CurPassword) or
    // the user gives up.
    virtual void askPassword(const QString &container, const QString &stored) = 0;
    // Asks for a new password; nullopt when the user gives up. The answer is
    // not remembered here: it becomes CurPassword only once the container
    // holds it.
    virtual std::optional<QString> askNewPassword(const QString &container) = 0;
};

// The answer of a decode to a folder that the user declined to overwrite.
inline constexpr char NotOverwrite[] = "NotOverwrite";

// Creating, decoding and re-keying KYV files on disk. Each reads the whole
// file, checks its header before any question, and writes its result whole
// under a temporary name that then replaces the target, so a failure leaves
// every earlier file as it was. A container only hides its picture behind the
// password; it does not encrypt it.
class KyvFileOperations {
public:
    KyvFileOperations(SharedState &shared, PasswordQuestions &questions) : m_shared(shared), m_questions(questions) {}

    // Packs a picture file into folder/<its base name>.kyv. False (after
    // telling the user why) when nothing was written.
    bool CreateKyvFile(const QString &source, const QString &folder, const QString &password, bool deleteSource);

    // Unpacks a container into folder/<its base name>.<stored extension>.
    // Returns the file written; `path` itself when the file does not exist or
    // is no container (after a message); NotOverwrite when the user declined
    // to overwrite, or the destination would be the container itself. Throws
    // RuntimeError: 9990 when the password was not given, a read or write
    // error of the system otherwise.
    QString DecodeKyvFile(const QString &path, bool deleteSource, const QString &folder);

    // The picture of a container for the viewer, in memory; nullopt when the
    // file does not exist or is no container (it is then loaded as it is).
    // Throws RuntimeError like DecodeKyvFile.
    std::optional<QByteArray> decodeForViewing(const QString &path);

    // Gives a container a new password, which becomes CurPassword once the
    // container is written. Throws RuntimeError on a read or write error;
    // everything else it tells the user itself.
    void ChangeKyvPassword(const QString &path);

    // The password stored in a container, read from its header; nullopt
    // (after the decoding road's message) when the file is no container.
    // Throws RuntimeError when the file cannot be read.
    std::optional<QString> storedPassword(const QString &path);

private:
    // True when the stored password is CurPassword, after asking when it was not.
    bool passwordGiven(const QString &path, const QString &stored);
    void deleteInput(const QString &path);

    SharedState &m_shared;
    PasswordQuestions &m_questions;
};

// The password dialog's caption for a container: "Password (name.kyv)".
QString passwordCaption(const QString &container);

// The first character of a typed password that a container cannot keep (one
// outside Windows-1252, or one whose stored byte would pass 255), as a
// message for the user; nullopt when every character can be kept.
std::optional<QString> unstorablePasswordMessage(const QString &password);

// Whether a file holds a container; false also for one that cannot be read.
bool isKyvContainer(const QString &path);

// Reads a whole file; a missing, unreadable or special file is a RuntimeError.
QByteArray readFileBytes(const QString &path);

} // namespace tervolo
