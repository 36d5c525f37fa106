#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstring>

namespace tervolo::test {

// Kibibytes of a line of /proc/self/status ("VmHWM" is the peak of the
// resident memory, "VmRSS" the resident memory now); -1 when it cannot be read.
// Header-only, so that the benchmarks measure memory as the tests do.
inline qint64 memoryStatusKiB(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline qint64 peakResidentBytes() { return memoryStatusKiB("VmHWM") * 1024; }

} // namespace tervolo::test
