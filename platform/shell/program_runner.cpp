/*
 * Runs a program synchronously, with standard input from the null device, waiting up to the
 * timeout to start and again to finish. The outcome is turned into a ProgramRun, whose failure()
 * gives a one-line message.
 */
#include "platform/shell/program_runner.h"

#include <QProcess>
#include <QStandardPaths>

namespace tervolo {

ProgramRunner::~ProgramRunner() = default;

QString ProgramRun::failure(const QString &program) const
{
    if (!started)
        return QStringLiteral("%1 could not be started.").arg(program);
    if (!finished)
        return QStringLiteral("%1 did not finish normally.").arg(program);
    if (exitCode == 0)
        return {};
    // Standard error is preferred and standard output is used when error is blank; only the first
    // line follows, as in "tool failed (exit code 2). no such key".
    const QString said = errors.trimmed().isEmpty() ? output.trimmed() : errors.trimmed();
    QString text = QStringLiteral("%1 failed (exit code %2).").arg(program).arg(exitCode);
    if (!said.isEmpty())
        text += QLatin1Char(' ') + said.section(QLatin1Char('\n'), 0, 0);
    return text;
}

QString SystemProgramRunner::find(const QString &name) const { return QStandardPaths::findExecutable(name); }

ProgramRun SystemProgramRunner::run(const QString &program, const QStringList &arguments)
{
    ProgramRun result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    result.started = process.waitForStarted(m_timeoutMs);
    if (!result.started)
        return result;
    if (!process.waitForFinished(m_timeoutMs)) {
        // A run past the timeout is killed, reaped for up to a second, and reported as unfinished
        // without its output.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace tervolo
