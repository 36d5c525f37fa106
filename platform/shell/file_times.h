#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace tervolo {

struct FileTimes {
    std::optional<QDateTime> created; // absent where the file system keeps no birth time
    QDateTime modified;
    QDateTime accessed;
};

// The times of a file (a link is followed); nullopt when it cannot be examined.
std::optional<FileTimes> readFileTimes(const QString &path);

// "Thursday, March 15,2001  10:04:31 AM": weekday, month, two-digit day, a
// comma and the year in the locale's language, then two blanks and the
// locale's time of day with seconds. The time is left out when it reads
// "12:00:00 AM", the midnight of the United States format.
QString formatFileTime(const QDateTime &instant, const QLocale &locale = QLocale(),
                       const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace tervolo
