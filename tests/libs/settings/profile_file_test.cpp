/*
 * Tests reading and writing Windows-style profile strings in an INI file that is located through
 * XDG_CONFIG_HOME. Each test seeds the file from a data fixture or writes it through
 * WriteProfileString, and then checks GetProfileString results or the exact bytes of the file. The
 * fixture points XDG_CONFIG_HOME at a fresh temporary folder, so no test sees another test's file.
 * ProfileChild tests do real work only when the race test starts them as child processes, and skip
 * otherwise.
 */
#include "libs/settings/profile_file.h"

#include "libs/runtime/numbers.h"

#include "support/child_process.h"
#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo::profile {
namespace {

using test::readFile;
using test::writeFile;

class Profile : public ::testing::Test {
protected:
    // The temporary folder must exist before XDG_CONFIG_HOME points at it. A failed ASSERT here
    // ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    }

    // Must outlive every profile call in the test because XDG_CONFIG_HOME points into it.
    QTemporaryDir home;
};

// A separate fixture name lets the race test start only WritesItsKeys by its filter,
// "ProfileChild.WritesItsKeys".
class ProfileChild : public Profile {};

// One read: expected is the text GetProfileString returns for that buffer size.
struct ReadCase {
    const char *section;
    const char *key;
    const char *defaultValue;
    int bufferSize;
    const char *expected;
};

TEST_F(Profile, ReadsLikeWindows)
{
    EXPECT_EQ(GetProfileString("Tervolo", "StartupForm", "0", 16), "0"); // no file yet
    writeFile(profileFilePath(), readFile(test::dataPath("profile/win.ini")));
    // bufferSize counts a terminator, as in Win32, so a size of 16 gives at most 15 characters, 4
    // gives 3, and 1 or 0 gives none. A default is cut the same way: "a long default" with 5 gives
    // "a lo".
    const ReadCase cases[] = {
        {"Tervolo", "StartupForm", "0", 16, "1"},                   // " 1": blanks around the value go
        {"TERVOLO", "AnimationMode", "0", 16, "3"},                 // names match without case or blanks
        {" tervolo ", "FullScreenMode", "0", 16, "2"},              // surrounding quotes go
        {"Tervolo", "AnimatedGifMode", "0", 16, "123456789012345"}, // 15 of 19 characters
        {"Tervolo", "AnimatedGifMode", "0", 4, "123"},
        {"Tervolo", "AnimatedGifMode", "0", 1, ""},
        {"Tervolo", "AnimatedGifMode", "0", 0, ""},
        {"Tervolo", "Missing", "0", 16, "0"},
        {"Tervolo", "Wallpaper", "none", 16, "none"},  // a key of another section
        {"Tervolo", "; FullScreenMode", "x", 16, "x"}, // comments are no keys
        {"Missing", "StartupForm", "a long default", 5, "a lo"},
        {"windows", "load", "x", 16, ""},           // an empty value is no default
        {"Desktop", "TileWallpaper", "0", 16, "1"}, // the last line has no line break
    };
    for (const ReadCase &c : cases) {
        // Labels each failure with its section, key and buffer size.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + std::to_string(c.bufferSize));
        EXPECT_EQ(GetProfileString(c.section, c.key, c.defaultValue, c.bufferSize), c.expected);
    }
}

TEST_F(Profile, AWriteChangesOneLineAndKeepsEveryOtherByte)
{
    writeFile(profileFilePath(), readFile(test::dataPath("profile/win.ini")));
    EXPECT_TRUE(WriteProfileString("tervolo", "STARTUPFORM", " 0"));   // keeps the key's spelling
    EXPECT_TRUE(WriteProfileString("Tervolo", "AnimationMode", " 5")); // odd spacing goes
    EXPECT_TRUE(WriteProfileString("Tervolo", "NewKey", " 7"));        // end of its section
    EXPECT_TRUE(WriteProfileString("Desktop", "Pattern", "(None)"));   // after an unbroken last line
    EXPECT_TRUE(WriteProfileString("Fonts", "Arial", "arial.ttf"));    // a new section at the end
    // The whole file is compared byte for byte with the fixture, so a write that touched any other
    // line fails here.
    EXPECT_EQ(readFile(profileFilePath()), readFile(test::dataPath("profile/win-after.ini")));
    EXPECT_EQ(GetProfileString("Tervolo", "NewKey", "0", 16), "7");
    EXPECT_EQ(GetProfileString("Fonts", "Arial", "", 16), "arial.ttf");
}

TEST_F(Profile, SwitchesWrittenAtCloseReadBackUnchanged)
{
    const char *const keys[] = {"StartupForm", "AnimationMode", "FullScreenMode", "AnimatedGifMode"};
    const qint64 values[] = {1, 0, -1, 32767};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WriteProfileString("Tervolo", keys[i], numberText(values[i])));
    // The expected text shows the form numberText gives: a blank before a number that is not
    // negative and a minus sign otherwise.
    EXPECT_EQ(readFile(profileFilePath()),
              "[Tervolo]\nStartupForm= 1\nAnimationMode= 0\nFullScreenMode=-1\nAnimatedGifMode= 32767\n");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wholeNumber(prefixParse(GetProfileString("Tervolo", keys[i], "0", 16))), values[i]);
}

TEST_F(Profile, AnyNameComesBackExactlyAndOlderWindows1252LinesStillRead)
{
    // CRLF lines. Old holds bytes that are not UTF-8 and must read as the Windows-1252 text below,
    // while New holds UTF-8.
    const QByteArray older = "[Tervolo]\r\nOld=C:\\K\xe4se \x80\r\nNew=K\xc3\xa4se\r\n";
    writeFile(profileFilePath(), older);
    EXPECT_EQ(GetProfileString("Tervolo", "Old", "", 64), QString::fromUtf8("C:\\Käse €"));
    EXPECT_EQ(GetProfileString("Tervolo", "New", "", 64), QString::fromUtf8("Käse"));
    const QString names[] = {
        "/home/ann/Pictures",
        QString::fromUtf8("/home/ann/Äpfel öl übrig"),
        QString::fromUtf8("/home/ann/Фото"),
        QString::fromUtf8("/home/ann/写真"),
        QString::fromUtf8("/home/ann/Ferien 🌴"),
    };
    for (const QString &name : names) {
        // Each write replaces the same key, so every name is checked alone with a buffer of 64.
        ASSERT_TRUE(WriteProfileString("Tervolo", "Folder", name));
        EXPECT_EQ(GetProfileString("Tervolo", "Folder", "", 64), name);
    }
    EXPECT_TRUE(readFile(profileFilePath()).startsWith(older)); // the older lines keep their bytes
}

TEST_F(Profile, RefusesWhatCouldNotBeReadBack)
{
    // Each row has an empty name, or a section, key or value holding a character that would end a
    // header, start a header or comment, end the key, or split the line.
    const std::array<const char *, 3> cases[] = {
        {"", "Key", "v"},         {"Sec]tion", "Key", "v"},  {"Sec\ntion", "Key", "v"},
        {"Tervolo", "", "v"},     {"Tervolo", "a=b", "v"},   {"Tervolo", "[Key", "v"},
        {"Tervolo", ";Key", "v"}, {"Tervolo", "Ke\ry", "v"}, {"Tervolo", "Key", "one\ntwo"},
    };
    for (const auto &[section, key, value] : cases)
        EXPECT_FALSE(WriteProfileString(section, key, value)) << section << "/" << key;
    // A refused write must not even create the file.
    EXPECT_FALSE(QFile::exists(profileFilePath()));
}

TEST_F(Profile, AFolderThatCannotBeMadeGivesTheDefault)
{
    // A regular file called blocker means blocker/config can never be made as a folder.
    writeFile(home.path() + "/blocker", "x");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/blocker/config"));
    EXPECT_FALSE(WriteProfileString("Tervolo", "StartupForm", " 1"));
    EXPECT_EQ(GetProfileString("Tervolo", "StartupForm", "0", 16), "0");
}

constexpr int RaceWrites = 25;

TEST_F(Profile, TwoProcessesWritingAtOnceKeepBothSets)
{
    // Starts two WritesItsKeys children that write at the same time: one writes keys starting with
    // A and the other keys starting with B.
    test::raceTwoChildren("ProfileChild.WritesItsKeys");
    for (const QString share : {"A", "B"}) {
        for (int i = 0; i < RaceWrites; ++i) {
            const QString key = share + QString::number(i);
            // The default "lost" shows up for any key one writer's save dropped. trimmed() removes
            // the blank numberText puts in front.
            EXPECT_EQ(GetProfileString("Tervolo", key, "lost", 16), numberText(i).trimmed());
        }
    }
}

TEST_F(ProfileChild, WritesItsKeys)
{
    const QString share = qEnvironmentVariable("TERVOLO_RACE_SHARE");
    // The parent's config home and the share letter exist only in a child started by the race
    // test. Run on its own, the test skips.
    if (!test::adoptParentConfigHome() || share.isEmpty())
        GTEST_SKIP() << "runs as one of the writers of TwoProcessesWritingAtOnceKeepBothSets";
    // Waits for the shared go signal, so the two writers' saves overlap.
    test::reportReadyAndWaitForGo();
    for (int i = 0; i < RaceWrites; ++i)
        ASSERT_TRUE(WriteProfileString("Tervolo", share + QString::number(i), numberText(i)));
}

} // namespace
} // namespace tervolo::profile
