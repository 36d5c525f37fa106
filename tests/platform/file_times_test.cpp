/*
 * Tests formatFileTime, which writes an instant as a long date in a given locale and time zone and
 * leaves out the time only at a United States midnight, and readFileTimes, which reads a file's
 * times back from the file system.
 */
#include "platform/shell/file_times.h"

#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

TEST(FileTimes, FormatLeavesOutOnlyTheUnitedStatesMidnight)
{
    // A fixed zone of UTC-5, so that each expected text is the same wherever the tests run.
    const QTimeZone fiveHoursBehind(-5 * 3600);
    const QLocale us(QStringLiteral("en_US"));
    const QLocale german(QStringLiteral("de_DE"));
    const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
    };
    // 15:04:31 UTC is 10:04:31 AM local. 05:00:00 UTC is local midnight, so the US text stops
    // after the year. 05:00:01 is not exactly midnight and keeps its time. 03:00 UTC on the 16th
    // is still the 15th locally. German keeps 00:00:00 on the 24-hour clock.
    const QList<std::tuple<QDateTime, QLocale, const char *>> cases{
        {utc(2001, 3, 15, 15, 4, 31), us, "Thursday, March 15,2001  10:04:31 AM"},
        {utc(2001, 3, 15, 5, 0, 0), us, "Thursday, March 15,2001"},
        {utc(2001, 3, 15, 17, 0, 0), us, "Thursday, March 15,2001  12:00:00 PM"},
        {utc(2024, 1, 5, 5, 0, 1), us, "Friday, January 05,2024  12:00:01 AM"},
        {utc(2001, 3, 16, 3, 0, 0), us, "Thursday, March 15,2001  10:00:00 PM"}, // the local date
        {utc(2001, 3, 15, 5, 0, 0), german, "Donnerstag, März 15,2001  00:00:00"},
    };
    for (const auto &[instant, locale, text] : cases)
        EXPECT_EQ(formatFileTime(instant, locale, fiveHoursBehind), QString::fromUtf8(text)) << text;
}

TEST(FileTimes, ReadFromTheFileSystem)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.bmp");
    test::writeFile(path, "BM");
    const QDateTime modified(QDate(2001, 3, 15), QTime(10, 4, 31), QTimeZone::utc());
    const QDateTime accessed(QDate(2002, 4, 16), QTime(11, 5, 32), QTimeZone::utc());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    ASSERT_TRUE(file.setFileTime(accessed, QFileDevice::FileAccessTime));
    file.close();

    // The times are set with QFile and then read back through readFileTimes.
    const std::optional<FileTimes> times = readFileTimes(path);
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->modified, modified);
    EXPECT_EQ(times->accessed, accessed);
    // A creation time exists only where the file system records one, so it is checked only when
    // present.
    if (times->created) { // where the file system keeps one, it is the moment of writing
        EXPECT_LE(qAbs(times->created->secsTo(QDateTime::currentDateTimeUtc())), 60);
    }
    // A missing file gives no times at all rather than empty ones.
    EXPECT_FALSE(readFileTimes(dir.path() + QStringLiteral("/missing")).has_value());
}

} // namespace
} // namespace tervolo
