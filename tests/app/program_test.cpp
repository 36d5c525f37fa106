#include "app/command_line.h"
#include "app/program.h"
#include "core/loading_window.h"
#include "core/startup_screen.h"
#include "core/startup_switches.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry_store.h"
#include "viewer/main_window.h"

#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QCheckBox>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <numeric>

namespace tervolo {
namespace {

using test::ProgramFixture;

// A main window that fails its load at a chosen step.
class FailingForm1 : public Form1 {
public:
    FailingForm1(SharedState &shared, int failAt, int number) : Form1(shared), m_failAt(failAt), m_number(number) {}

protected:
    void progress(int value) override
    {
        if (value == m_failAt)
            throw RuntimeError(m_number);
        Form1::progress(value);
    }

private:
    int m_failAt;
    int m_number;
};

// A program whose main window reports its load steps to the test and may
// fail on the way.
class ProbedProgram : public Program {
public:
    explicit ProbedProgram(int failAt = 0, int number = 0) : Program({}), m_failAt(failAt), m_number(number) {}
    std::vector<int> steps;

protected:
    Form1 *createMainWindow() override
    {
        auto *form = new FailingForm1(shared(), m_failAt, m_number);
        QObject::connect(form, &Form1::loadProgress, form, [this](int step) { steps.push_back(step); });
        return form;
    }

private:
    int m_failAt;
    int m_number;
};

// A program whose main window looks, as its load begins, at what the
// loading window shows on the screen.
class WatchedProgram : public Program {
public:
    WatchedProgram() : Program({}) {}
    QImage seen;

protected:
    Form1 *createMainWindow() override
    {
        auto *form = new Form1(shared());
        QObject::connect(form, &Form1::loadProgress, form, [this](int step) {
            if (step != 2)
                return;
            Form13 &loading = loadingWindow();
            seen = loading.screen()->grabWindow(loading.winId()).toImage();
        });
        return form;
    }
};

void storeStartupForm(const QString &text)
{
    profile::WriteProfileString(QStringLiteral("Tervolo"), QStringLiteral("StartupForm"), text);
}

class StartDecision : public ProgramFixture {};

TEST_F(StartDecision, CommandLineOrSwitchOneSkipsTheStartupScreen)
{
    const struct {
        QStringList arguments;
        const char *stored;
        bool screen;
    } cases[] = {
        {{}, nullptr, true},
        {{}, "0", true},
        {{}, "1", false},
        {{}, " 1", false},
        {{}, "2", true},
        {{}, "1.5", true},
        {{}, "abc", true},
        {{}, "1.4", false},
        {{QStringLiteral("x.txt")}, "0", false},
        {{QStringLiteral("x.txt")}, "2", false},
        {{QStringLiteral("x.txt")}, "abc", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.arguments.join(' '), c.stored).toStdString());
        if (c.stored)
            storeStartupForm(QString::fromLatin1(c.stored));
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class StartSequence : public ProgramFixture {};

TEST_F(StartSequence, TheStartClearsWhatWritesKilledHalfwayLeftBehind)
{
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
    auto probed = std::make_unique<ProbedProgram>();
    ProbedProgram &watched = *probed;
    program = std::move(probed);
    ASSERT_TRUE(program->StartMainWindow());
    std::vector<int> expected(18);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(watched.steps, expected);
    EXPECT_TRUE(program->mainWindow()->isVisible());
    EXPECT_EQ(program->mainWindow()->ZoomLevel(), 0);
}

// The load holds every event back: the loading window must be on the screen,
// and drawn, before it starts.
TEST_F(StartSequence, TheLoadingWindowIsDrawnBeforeTheLoad)
{
    auto watched = std::make_unique<WatchedProgram>();
    WatchedProgram &probe = *watched;
    program = std::move(watched);
    ASSERT_TRUE(program->StartMainWindow());
    ASSERT_FALSE(probe.seen.isNull());
    // Some pixel of the label's line is darker than the window behind it.
    const QColor back = probe.seen.pixelColor(probe.seen.width() - 3, 2);
    int text = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 120; ++x)
            text += probe.seen.pixelColor(x, y).lightness() + 60 < back.lightness();
    EXPECT_GT(text, 20) << "the label's text is drawn";
}

TEST_F(StartSequence, AFailingLoadIsReportedOnceAndStopsTheStart)
{
    const std::pair<int, const char *> failures[] = {{ErrOutOfMemory, "Out of memory"}, {ErrInvalidArgument, "Error"}};
    for (const auto &failure : failures) {
        const int number = failure.first;
        const char *title = failure.second;
        prompts.expectMessage(number == ErrOutOfMemory
                                  ? QStringLiteral("Out of memory. Close one or more program and try again.")
                                  : errorDescription(number),
                              vbCritical, QString::fromLatin1(title));
        storeStartupForm(QStringLiteral("1"));
        program = std::make_unique<ProbedProgram>(4, number);
        EXPECT_FALSE(program->Main());
        EXPECT_EQ(program->mainWindow(), nullptr);
        program.reset();
    }
}

class StartupScreen : public ProgramFixture {};

TEST_F(StartupScreen, EnterOnTheCheckBoxStartsOnceAndLeavesItAlone)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    Form2 *screen = program->startupScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mask().contains(QPoint(198, 194)));
    EXPECT_FALSE(screen->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(screen->mask().contains(QPoint(398, 388)));

    screen->Check1().setFocus();
    QTest::keyClick(&screen->Check1(), Qt::Key_Return);
    EXPECT_FALSE(screen->Check1().isChecked());
    ASSERT_NE(program->mainWindow(), nullptr);
    Form1 *first = program->mainWindow();
    EXPECT_TRUE(screen->started());
    screen->StartMainWindow();
    EXPECT_EQ(program->mainWindow(), first);
}

TEST_F(StartupScreen, OnlyOkLeavesIt)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    Form2 *screen = program->startupScreen();
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(program->mainWindow(), nullptr);
}

TEST_F(StartupScreen, TickedBoxIsStoredWhenTheMainWindowCloses)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    program->startupScreen()->Check1().setChecked(true);
    EXPECT_EQ(program->shared().switches.StartupSwitch, 1);
    program->startupScreen()->StartMainWindow();
    ASSERT_NE(program->mainWindow(), nullptr);
    program->mainWindow()->close();
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 1);
    EXPECT_TRUE(test::readFile(profile::profileFilePath()).contains("StartupForm= 1"));
}

// Help and version come before any window, so they work where no display is.
TEST(CommandLineAnswers, HelpAndVersionNeedNoDisplay)
{
    const struct {
        QStringList arguments;
        const char *begins; // nullptr: the viewer starts
    } cases[] = {
        {{QStringLiteral("--version")}, "tervix 6."},
        {{QStringLiteral("--help")}, "Usage: tervix [FILE]"},
        {{QStringLiteral("-h")}, "Usage: tervix [FILE]"},
        {{QStringLiteral("--help"), QStringLiteral("a.jpg")}, nullptr},
        {{QStringLiteral("a.jpg")}, nullptr},
        {{}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QString text;
        QTextStream out(&text);
        const std::optional<int> status = answerWithoutWindows(c.arguments, out);
        out.flush();
        ASSERT_EQ(status.has_value(), c.begins != nullptr);
        if (!c.begins)
            continue;
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(text.startsWith(QLatin1String(c.begins))) << text.toStdString();

        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(TERVOLO_TERVIX_PROGRAM), c.arguments);
        ASSERT_TRUE(viewer.waitForFinished(10000));
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(viewer.readAllStandardOutput()), text);
    }
}

} // namespace
} // namespace tervolo
