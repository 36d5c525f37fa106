/*
 * Tests how the startup settings stored in the profile file become switches and are written back,
 * and the cell order of the startup animation. switchFromProfileText turns stored text into a
 * 16-bit switch. readStartupSwitches and writeStartupSwitches go through the Tervolo section of
 * the profile, and each StartupAnimation::tick returns the next cell.
 */
#include "core/startup_screen.h"
#include "core/startup_switches.h"
#include "libs/settings/profile_file.h"

#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

void storeStartupForm(const QString &text)
{
    profile::WriteProfileString(QStringLiteral("Tervolo"), QStringLiteral("StartupForm"), text);
}

TEST(StartupSwitches, StoredTextBecomesASwitch)
{
    // Text is read as a number and rounded half to even: 1.5 and 2.5 both give 2, and 0.5 gives 0.
    // Exponent form works (1e4 is 10000), while text that is not a number or falls outside the
    // qint16 range gives 0.
    const std::pair<const char *, qint16> cases[] = {
        {" 1", 1},  {"1", 1},   {"1.4", 1},       {"2", 2},     {"0.5", 0},    {"abc", 0}, {"1.5", 2},
        {"2.5", 2}, {"-1", -1}, {"32767", 32767}, {"32768", 0}, {"-32769", 0}, {"", 0},    {"1e4", 10000},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(switchFromProfileText(QString::fromLatin1(text)), value) << text;
}

TEST(StartupSwitches, ReadsFifteenCharactersAndWritesNumberTexts)
{
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 0) << "no profile file reads as 0";
    // Only the first fifteen characters of StartupForm are read.
    storeStartupForm(QStringLiteral("000000000000001"));
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 1);
    storeStartupForm(QStringLiteral("0000000000000001")); // the 1 is the 16th character
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 0);

    // Numbers that are not negative are written with a leading blank, so 1 is stored as " 1".
    writeStartupSwitches(StartupSwitches{1, -2, 0, 1});
    const QByteArray ini = test::readFile(profile::profileFilePath());
    for (const char *line : {"StartupForm= 1", "AnimationMode=-2", "FullScreenMode= 0", "AnimatedGifMode= 1"})
        EXPECT_TRUE(ini.contains(line)) << line << "\n" << ini.constData();
    const StartupSwitches back = readStartupSwitches();
    EXPECT_EQ(back.StartupSwitch, 1);
    EXPECT_EQ(back.AniMode, -2);
    EXPECT_EQ(back.AnimateGifSwitch, 1);
}

TEST(StartupAnimation, SwingsFromFourToTheEndsAndBack)
{
    StartupAnimation animation;
    std::vector<int> cells;
    // The cells start at 4, climb to 20, fall to 0 and then swing between 0 and 20 without
    // repeating an end cell.
    for (int i = 0; i < 60; ++i)
        cells.push_back(animation.tick());
    std::vector<int> expected;
    for (int c = 4; c <= 20; ++c)
        expected.push_back(c);
    for (int c = 19; c >= 0; --c)
        expected.push_back(c);
    for (int c = 1; c <= 20; ++c)
        expected.push_back(c);
    for (int c = 19; expected.size() < 60; --c)
        expected.push_back(c);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(cells[16], 20) << "cell 20 after 17 ticks";
}

} // namespace
} // namespace tervolo
