#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

struct ProgramRun {
    bool started = false;
    bool finished = false; // ended by itself within the time allowed
    int exitCode = -1;
    QString output; // what it wrote on standard output
    QString errors; // what it wrote on standard error

    bool ok() const { return started && finished && exitCode == 0; }
    // One line for the user: why the run failed, empty when it did not.
    QString failure(const QString &program) const;
};

// Runs the desktop's own tools (settings, databases) and waits for their
// answer. Always an argument vector, never a shell.
class ProgramRunner {
public:
    virtual ~ProgramRunner();
    // The full path of a program on PATH, "" when there is none.
    virtual QString find(const QString &name) const = 0;
    virtual ProgramRun run(const QString &program, const QStringList &arguments) = 0;
};

class SystemProgramRunner : public ProgramRunner {
public:
    explicit SystemProgramRunner(int timeoutMs = 30000) : m_timeoutMs(timeoutMs) {}
    QString find(const QString &name) const override;
    ProgramRun run(const QString &program, const QStringList &arguments) override;

private:
    int m_timeoutMs;
};

} // namespace tervolo
