#include "fake_programs.h"

#include "support/test_environment.h"

#include <QFile>

namespace tervolo::test {

FakePrograms::FakePrograms() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_dir.path())); }

FakePrograms::~FakePrograms() { qputenv("PATH", m_oldPath); }

void FakePrograms::add(const QString &name, const QByteArray &output, int exitCode)
{
    const QString base = m_dir.path() + QLatin1Char('/') + name;
    writeFile(base + QStringLiteral(".out"), output);
    // Shell built-ins only: PATH leads nowhere else. Arguments end in 0x1f,
    // calls in 0x1e, so blanks and line breaks inside arguments survive.
    const QByteArray script = "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\037' \"$a\"; done >> '"
        + QFile::encodeName(base)
        + ".log'\n"
          "printf '\\036' >> '"
        + QFile::encodeName(base)
        + ".log'\n"
          "while IFS= read -r line; do printf '%s\\n' \"$line\"; done < '"
        + QFile::encodeName(base)
        + ".out'\n"
          "exit "
        + QByteArray::number(exitCode) + "\n";
    writeFile(base, script);
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<QStringList> FakePrograms::calls(const QString &name) const
{
    QList<QStringList> calls;
    const QString log =
        QString::fromLocal8Bit(readFile(m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".log")));
    QStringList records = log.split(QChar(0x1e));
    records.removeLast(); // after the last call
    for (const QString &call : records) {
        QStringList arguments = call.split(QChar(0x1f));
        arguments.removeLast(); // after the last separator
        calls.append(arguments);
    }
    return calls;
}

} // namespace tervolo::test
