/*
 * Reads a file's birth, change and access times through statx as UTC instants, and formats an
 * instant in a given zone and locale. The date is weekday, month, day and year, followed by the
 * time of day unless that time reads as midnight in the US form.
 */
#include "platform/shell/file_times.h"

#include "libs/settings/text_codec.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tervolo {
namespace {

QDateTime fromStatx(const struct statx_timestamp &stamp)
{
    // Sub-millisecond nanoseconds are dropped: 1 s and 999,999 ns give 1000 ms.
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000, QTimeZone::utc());
}

// The locale's long time format less its time zone: hours, minutes, seconds.
QString timeOfDayFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool inQuote = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        // Every unquoted 't' (the zone) is dropped while quoted text is kept whole; simplified()
        // then folds the blank left behind, so "h:mm:ss AP t" becomes "h:mm:ss AP".
        if (inQuote || c != QLatin1Char('t'))
            result.append(c);
    }
    return result.simplified();
}

} // namespace

std::optional<FileTimes> readFileTimes(const QString &path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, toNativeName(path).constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &info)
        != 0)
        return std::nullopt;
    FileTimes times;
    // Without STATX_BTIME in the returned mask the file system gave no birth time, so created
    // stays empty.
    if (info.stx_mask & STATX_BTIME)
        times.created = fromStatx(info.stx_btime);
    times.modified = fromStatx(info.stx_mtime);
    times.accessed = fromStatx(info.stx_atime);
    return times;
}

QString formatFileTime(const QDateTime &instant, const QLocale &locale, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    const QDate date = local.date();
    QString text = locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(',')
        + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QTime time = local.time();
    const QString timeText = locale.toString(QTime(time.hour(), time.minute(), time.second()), timeOfDayFormat(locale));
    // Newer locale data puts a narrow no-break space before "AM".
    QString plain = timeText.toUpper();
    plain.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    // The check runs on the upper-cased copy with both no-break spaces turned into blanks, so
    // "12:00:00 am" with a narrow space also matches.
    if (plain != QLatin1String("12:00:00 AM"))
        text += QStringLiteral("  ") + timeText;
    return text;
}

} // namespace tervolo
