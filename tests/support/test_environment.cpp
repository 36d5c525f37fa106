#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tervolo::test {

void isolateEnvironment(const QString &root)
{
    const auto set = [&](const char *name, const QString &sub) {
        const QString path = root + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
        return path;
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    const QString runtime = set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The machine's own print server, if one runs, would offer its queues and
    // their margins; the printing tests count on the PDF file printer alone,
    // and on the print server a test runs at this socket.
    qputenv("CUPS_SERVER", QFile::encodeName(runtime + QStringLiteral("/no-print-server")));
    // A run that tries a real desktop's theme names it here.
    qputenv("XDG_CURRENT_DESKTOP",
            qEnvironmentVariable("TERVOLO_TEST_DESKTOP", QStringLiteral("TervoloTest")).toUtf8());
}

QString dataPath(const QString &relative) { return QStringLiteral(TERVOLO_TEST_DATA) + QLatin1Char('/') + relative; }

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace tervolo::test
