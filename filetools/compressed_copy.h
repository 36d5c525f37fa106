#pragma once

#include "libs/settings/locked_update.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace tervolo {

// The path of the compress program that ships beside the viewer.
QString compressProgramBesideViewer();

// Removes the private folders of compressed copies in workFolder that no
// running process owns (a copy that was killed, or a crash, leaves its
// folder): its owner's pid is not alive and its lock is free. Returns how
// many went.
int removeAbandonedCompressFolders(const QString &workFolder);

// Runs the compress program on a copy of a file and waits for it without
// blocking the window: the copy lies in a private temporary folder
// ("compress-<pid>-XXXXXX", locked by its owner), so the program (which
// writes its output beside its input and would replace a file of that name)
// never works beside the user's file. When the program has
// ended, its start, its exit code and its output are checked: the output
// must be a compressed file that expands to the copy's bytes.
class CompressedCopy : public QObject {
    Q_OBJECT
public:
    explicit CompressedCopy(QObject *parent = nullptr);
    ~CompressedCopy() override;

    // The compressed name of a file ("beach.jp_" for "beach.jpg"), or "" when
    // its name cannot be compressed (see failure()).
    static QString compressedNameOf(const QString &fileName);

    // Starts `program` on a copy of source in a private folder made inside
    // workFolder. finished() follows, also when the copy or the start fails.
    void start(const QString &source, const QString &program, const QString &workFolder);
    bool running() const { return m_running; }
    // The program's exit code once it has ended; -1 when it did not run or crashed.
    int exitCode() const { return m_exitCode; }

    // After finished(): the checked compressed file in the private folder,
    // or "" and why not.
    const QString &output() const { return m_output; }
    const QString &failure() const { return m_failure; }
    // Removes the private folder and what it holds.
    void discard();

Q_SIGNALS:
    void finished();

private:
    void fail(const QString &why);
    void programEnded(int exitCode, QProcess::ExitStatus status);
    QString checkOutput(const QString &compressed) const;

    QString m_program;
    FileLock m_ownerLock; // held while m_folder lives, and released after it
    std::unique_ptr<QTemporaryDir> m_folder;
    QProcess *m_process = nullptr;
    QString m_copy;
    QString m_expected;
    QString m_output;
    QString m_failure;
    int m_exitCode = -1;
    bool m_running = false;
};

} // namespace tervolo
