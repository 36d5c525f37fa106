/*
 * Tests the start of the program through ProgramFixture. It covers the startup switches read from
 * the profile, whether Main shows the startup screen or the main window, the removal of leftover
 * files, the load progress, load failures, and the startup screen itself. Each case builds a
 * Program with its arguments, runs Main and looks at startupScreen and mainWindow. Programs are
 * reset within a test so the next case begins with a new one.
 */
#include "core/loading_window.h"
#include "core/startup_screen.h"
#include "core/startup_switches.h"
#include "platform/profile_file.h"
#include "platform/registry_store.h"
#include "platform/runtime_error.h"
#include "viewer/main_window.h"

#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QTest>

#include <numeric>

namespace tervolo {
namespace {

using test::ProgramFixture;

void storeStartupForm(const QString &text)
{
    profile::WriteProfileString(QStringLiteral("Tervolo"), QStringLiteral("StartupForm"), text);
}

TEST(StartupSwitches, StoredTextBecomesASwitch)
{
    // Stored text is rounded half to even; text that is not a number, or lies outside the qint16
    // range, gives 0.
    const std::pair<const char *, qint16> cases[] = {
        {" 1", 1}, {"1", 1},  {"1.4", 1},     {"2", 2},          {"0.5", 0},     {"abc", 0},
        {"1.5", 2}, {"2.5", 2}, {"-1", -1},   {"32767", 32767},  {"32768", 0},   {"-32769", 0},
        {"", 0},   {"1e4", 10000},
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

    writeStartupSwitches(StartupSwitches{1, -2, 0, 1});
    const QByteArray ini = test::readFile(profile::profileFilePath());
    for (const char *line : {"StartupForm= 1", "AnimationMode=-2", "FullScreenMode= 0", "AnimatedGifMode= 1"})
        EXPECT_TRUE(ini.contains(line)) << line << "\n" << ini.constData();
    const StartupSwitches back = readStartupSwitches();
    EXPECT_EQ(back.StartupSwitch, 1);
    EXPECT_EQ(back.AniMode, -2);
    EXPECT_EQ(back.AnimateGifSwitch, 1);
}

class StartDecision : public ProgramFixture {};

TEST_F(StartDecision, CommandLineOrSwitchOneSkipsTheStartupScreen)
{
    // Each case holds the command line, the text stored as StartupForm (nullptr leaves the profile
    // alone) and whether the startup screen is expected.
    const struct {
        QStringList arguments;
        const char *stored;
        bool screen;
    } cases[] = {
        {{}, nullptr, true},          {{}, "0", true},         {{}, "1", false},   {{}, " 1", false},
        {{}, "2", true},              {{}, "1.5", true},       {{}, "abc", true},  {{}, "1.4", false},
        {{QStringLiteral("x.txt")}, "0", false}, {{QStringLiteral("x.txt")}, "2", false},
        {{QStringLiteral("x.txt")}, "abc", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.arguments.join(' '), c.stored).toStdString());
        if (c.stored)
            storeStartupForm(QString::fromLatin1(c.stored));
        // The document named on the command line has an extension the program does not recognize,
        // so its error message is expected. The main window then opens without the screen,
        // whatever is stored.
        if (!c.arguments.isEmpty())
            prompts.expectMessage(
                QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"),
                vbCritical, QStringLiteral("Error opening file"));
        program = std::make_unique<Program>(c.arguments);
        ASSERT_TRUE(program->Main());
        EXPECT_EQ(program->startupScreen() != nullptr, c.screen);
        EXPECT_EQ(program->mainWindow() != nullptr, !c.screen);
        if (program->mainWindow())
            program->mainWindow()->Form_Activate();
        program.reset();
        // Deletions posted with deleteLater are carried out now, so this case's windows are gone
        // before the next Program starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class StartSequence : public ProgramFixture {};

TEST_F(StartSequence, TheStartClearsWhatWritesKilledHalfwayLeftBehind)
{
    // Each leftover file is named after the profile or the local-machine hive with an added
    // suffix, like a write stopped halfway; Main must remove both.
    const QStringList leftovers = {profile::profileFilePath() + QStringLiteral(".AbCdEf"),
                                   registry::hiveFilePath(registry::HKEY_LOCAL_MACHINE) + QStringLiteral(".QwErTy")};
    for (const QString &path : leftovers)
        test::writeFile(path, "half a write");
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    for (const QString &path : leftovers)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST_F(StartSequence, LoadCountsTheProgressFromOneToEighteen)
{
    std::vector<int> seen;
    // The observer receives each progress value during the main window's load.
    Form1::loadStepObserver = [&](int value) { seen.push_back(value); };
    startMainWindow();
    std::vector<int> expected(18);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(program->mainWindow()->isVisible());
    EXPECT_EQ(program->mainWindow()->ZoomLevel, 0);
}

TEST_F(StartSequence, AFailingLoadIsReportedOnceAndStopsTheStart)
{
    // Each failure pairs a runtime error number with the title of its message: out of memory has
    // its own text, and other numbers use errorDescription.
    const std::pair<int, const char *> failures[] = {{ErrOutOfMemory, "Out of memory"}, {ErrInvalidArgument, "Error"}};
    for (const auto &failure : failures) {
        const int number = failure.first;
        const char *title = failure.second;
        // Throws at the fourth step, partway through the load.
        Form1::loadStepObserver = [number](int value) {
            if (value == 4)
                throw RuntimeError(number);
        };
        prompts.expectMessage(number == ErrOutOfMemory
                                  ? QStringLiteral("Out of memory. Close one or more program and try again.")
                                  : errorDescription(number),
                              vbCritical, QString::fromLatin1(title));
        // StartupForm 1 skips the screen, so Main goes straight into the load that fails.
        storeStartupForm(QStringLiteral("1"));
        program = std::make_unique<Program>(QStringList());
        EXPECT_FALSE(program->Main());
        EXPECT_EQ(program->mainWindow(), nullptr);
        program.reset();
    }
}

class StartupScreen : public ProgramFixture {};

TEST(StartupAnimation, SwingsFromFourToTheEndsAndBack)
{
    StartupAnimation animation;
    std::vector<int> cells;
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

TEST_F(StartupScreen, EnterOnTheCheckBoxStartsOnceAndLeavesItAlone)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    Form2 *screen = program->startupScreen();
    ASSERT_NE(screen, nullptr);
    // The screen has a shaped mask: a point near the middle is inside it, while points near its
    // edges are outside.
    EXPECT_TRUE(screen->mask().contains(QPoint(198, 194)));
    EXPECT_FALSE(screen->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(screen->mask().contains(QPoint(398, 388)));

    screen->Check1().setFocus();
    // Return on the focused check box starts the main window and leaves the box unticked.
    QTest::keyClick(&screen->Check1(), Qt::Key_Return);
    EXPECT_FALSE(screen->Check1().isChecked());
    ASSERT_NE(program->mainWindow(), nullptr);
    Form1 *first = program->mainWindow();
    EXPECT_TRUE(screen->started());
    // A second StartMainWindow keeps the same main window.
    screen->StartMainWindow();
    EXPECT_EQ(program->mainWindow(), first);
}

TEST_F(StartupScreen, OnlyOkLeavesIt)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    Form2 *screen = program->startupScreen();
    // close() returns false because the close is refused: the screen stays up and no main window
    // opens.
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(program->mainWindow(), nullptr);
}

TEST_F(StartupScreen, TickedBoxIsStoredWhenTheMainWindowCloses)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    // Ticking the box sets StartupSwitch in memory at once; the profile gets it only when the main
    // window closes.
    program->startupScreen()->Check1().setChecked(true);
    EXPECT_EQ(program->switches.StartupSwitch, 1);
    program->startupScreen()->StartMainWindow();
    ASSERT_NE(program->mainWindow(), nullptr);
    program->mainWindow()->close();
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 1);
    EXPECT_TRUE(test::readFile(profile::profileFilePath()).contains("StartupForm= 1"));
}

} // namespace
} // namespace tervolo
