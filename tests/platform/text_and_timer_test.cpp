#include "libs/settings/text_codec.h"
#include "platform/forms/form_timer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

TEST(Windows1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    EXPECT_EQ(fromWindows1252("\x80\x9f\xe9"), QStringLiteral("\u20AC\u0178\u00E9"));
    EXPECT_EQ(toWindows1252(QStringLiteral("\u20ACa\u4E00")),
              QByteArray("\x80"
                         "a?"));
}

// Runs the event loop until a timer of the test's own with this interval,
// started now, has ticked three times: a timer that was already running at
// that interval is due before then, however slow the machine.
void runThreeTicksOf(int interval)
{
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    reference.setInterval(interval);
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&ticks] { ++ticks; });
    reference.start();
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; }, 60000));
}

TEST(FormTimer, TicksOnlyWhenEnabledWithAnInterval)
{
    FormTimer timer(nullptr, 0, true);
    QSignalSpy ticks(&timer, &FormTimer::timeout);
    runThreeTicksOf(0);
    EXPECT_EQ(ticks.count(), 0) << "interval 0 must never tick";
    EXPECT_FALSE(timer.isTicking());

    EXPECT_FALSE(timer.setInterval(65536));
    EXPECT_FALSE(timer.setInterval(-1));
    EXPECT_EQ(timer.interval(), 0);

    ASSERT_TRUE(timer.setInterval(5));
    // The wait only guards against a timer that never ticks.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks.count() > 0; }, 60000));
    timer.setEnabled(false);
    const auto seen = ticks.count();
    runThreeTicksOf(5);
    EXPECT_EQ(ticks.count(), seen);
    EXPECT_TRUE(timer.setInterval(65535));
    EXPECT_FALSE(timer.isTicking());
}

} // namespace
} // namespace tervolo
