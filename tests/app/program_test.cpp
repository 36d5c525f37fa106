/*
 * Tests how the program starts: the choice between the startup screen and the main window, the
 * load's progress steps and failures, how the loading window is drawn and its icon, when
 * fontconfig is set up, and the command-line answers given before any window. FcInit is defined
 * here for the whole test binary and counts its calls on the user-interface thread in a file-scope
 * FontSetUps, which a test arms by pointing watched at its program. ProbedProgram and
 * WatchedProgram override createMainWindow and hook the main window's loadProgress signal, so a
 * test can watch the load or make it throw at one step. Most tests go through ProgramFixture,
 * which holds program and prompts.
 */
#include "app/command_line.h"
#include "app/program.h"
#include "core/loading_window.h"
#include "core/startup_screen.h"
#include "core/startup_switches.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry_store.h"
#include "platform/fonts/font_configuration.h"
#include "viewer/main_window.h"

#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <numeric>

// fontconfig's set-up, as Qt's font database and the start's font thread call
// it: defined in the program, it stands before the library's, so that a test
// sees whether the user-interface thread asked while the start still had the
// configuration read elsewhere.
namespace {
// watched is set only while one test runs a start. onTheInterfaceThread counts every FcInit on the
// application's thread, and beforeTheWait counts those that came while the watched program still
// held its font configuration.
struct FontSetUps {
    tervolo::Program *watched = nullptr;
    int onTheInterfaceThread = 0;
    int beforeTheWait = 0;
};
FontSetUps fontSetUps;
} // namespace

extern "C" FcBool FcInit()
{
    using Init = FcBool (*)();
    // The library's FcInit is looked up once through RTLD_NEXT and always called, so counting
    // never changes the result.
    static const auto next = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "FcInit"));
    const QCoreApplication *app = QCoreApplication::instance();
    // Calls made before a QCoreApplication exists, or from other threads such as the start's font
    // thread, are not counted.
    if (app && QThread::currentThread() == app->thread()) {
        ++fontSetUps.onTheInterfaceThread;
        // A configuration still held in the shared state is read as the start not yet having
        // waited for its font thread.
        if (fontSetUps.watched && fontSetUps.watched->shared().fontConfiguration)
            ++fontSetUps.beforeTheWait;
    }
    return next();
}

namespace tervolo {
namespace {

using test::ProgramFixture;

// A main window that fails its load at a chosen step.
class FailingForm1 : public Form1 {
public:
    // Load steps start at 1, so a failAt of 0 never matches; ProbedProgram's default therefore
    // never fails.
    FailingForm1(SharedState &shared, int failAt, int number) : Form1(shared), m_failAt(failAt), m_number(number) {}

protected:
    void progress(int value) override
    {
        // Throws before the base class handles the value, so the base never sees the failing step.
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
    // Program({}) starts with no command-line arguments.
    explicit ProbedProgram(int failAt = 0, int number = 0) : Program({}), m_failAt(failAt), m_number(number) {}
    std::vector<int> steps;

protected:
    Form1 *createMainWindow() override
    {
        auto *form = new FailingForm1(shared(), m_failAt, m_number);
        // The form is the connection's context, so the connection ends when the form is deleted;
        // steps records each emitted value in order.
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
    bool loadingWindowHadAnIcon = true;

protected:
    Form1 *createMainWindow() override
    {
        auto *form = new Form1(shared());
        QObject::connect(form, &Form1::loadProgress, form, [this](int step) {
            // Looks only at step 2, once the load is under way.
            if (step != 2)
                return;
            Form13 &loading = loadingWindow();
            // grabWindow copies what the screen shows in the window's area, so it holds only what
            // has really been drawn there.
            seen = loading.screen()->grabWindow(loading.winId()).toImage();
            loadingWindowHadAnIcon = !loading.windowIcon().isNull();
        });
        return form;
    }
};

void storeStartupForm(const QString &text)
{
    // Writes StartupForm in the Tervolo section of the profile, the value Main reads to choose its
    // first window.
    profile::WriteProfileString(QStringLiteral("Tervolo"), QStringLiteral("StartupForm"), text);
}

class StartDecision : public ProgramFixture {};

TEST_F(StartDecision, CommandLineOrSwitchOneSkipsTheStartupScreen)
{
    // With no file, only the stored values "1", " 1" and "1.4" skip the screen, while nothing
    // stored, "0", "2", "1.5" or "abc" shows it; any file argument skips it, whatever is stored.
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
        // x.txt is refused by its extension, so every case with it scripts the critical message
        // the start then shows.
        if (!c.arguments.isEmpty())
            prompts.expectMessage(
                QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"),
                vbCritical, QStringLiteral("Error opening file"));
        program = std::make_unique<Program>(c.arguments);
        ASSERT_TRUE(program->Main());
        EXPECT_EQ(program->startupScreen() != nullptr, c.screen);
        EXPECT_EQ(program->mainWindow() != nullptr, !c.screen);
        // Activating the main window by hand runs Form_Activate, where the scripted file message
        // belongs to the case.
        if (program->mainWindow())
            program->mainWindow()->Form_Activate();
        program.reset();
        // Deleting the program posts deferred deletions; sending them now keeps one case's windows
        // out of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class StartSequence : public ProgramFixture {};

TEST_F(StartSequence, TheStartClearsWhatWritesKilledHalfwayLeftBehind)
{
    // Files named like the profile and the local-machine hive, plus a suffix, are what a write
    // killed part-way leaves; Main must remove them.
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
    // The reference is taken before ownership moves into program, so the recorded steps can still
    // be reached.
    ProbedProgram &watched = *probed;
    program = std::move(probed);
    ASSERT_TRUE(program->StartMainWindow());
    // The expected list is 1, 2, … 18, each step exactly once and in order.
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

// A window without an icon of its own shows the application's, also when the
// application is given one while the window is on the screen.
TEST_F(StartSequence, OnlyTheLoadingWindowGoesWithoutTheProgramsIcon)
{
    // The application's icon is cleared first, so the loading window starts without one; the start
    // must give one back for the main window and dialogs.
    QApplication::setWindowIcon(QIcon());
    auto watched = std::make_unique<WatchedProgram>();
    WatchedProgram &probe = *watched;
    program = std::move(watched);
    ASSERT_TRUE(program->StartMainWindow());
    EXPECT_FALSE(probe.loadingWindowHadAnIcon);
    EXPECT_FALSE(program->mainWindow()->windowIcon().isNull());
    // Message boxes and dialogs take the application's.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// fontconfig reads its configuration once, on the start's own thread while
// the loading window is made: text measured on the user-interface thread
// before the program waited for that thread would have Qt read it again
// meanwhile, and the thread would save nothing.
TEST_F(StartSequence, NoTextIsMeasuredBeforeTheFontConfigurationIsRead)
{
    // The count runs from the start of the process, so any text measured earlier in this binary
    // would already show here.
    ASSERT_EQ(fontSetUps.onTheInterfaceThread, 0) << "no text before the start";
    program = std::make_unique<Program>(QStringList());
    // Gives the start a configuration to hold, so an FcInit while it is still held counts in
    // beforeTheWait.
    program->shared().fontConfiguration = std::make_shared<FontConfiguration>();
    fontSetUps.watched = program.get();
    ASSERT_TRUE(program->StartMainWindow());
    fontSetUps.watched = nullptr;
    // Exactly one set-up on the interface thread, and none of them while the configuration was
    // still held.
    EXPECT_EQ(fontSetUps.onTheInterfaceThread, 1) << "Qt's font database is built once, with text";
    EXPECT_EQ(fontSetUps.beforeTheWait, 0);
}

TEST_F(StartSequence, AFailingLoadIsReportedOnceAndStopsTheStart)
{
    // Out of memory has its own fixed text and title; any other number shows errorDescription
    // under the title "Error".
    const std::pair<int, const char *> failures[] = {{ErrOutOfMemory, "Out of memory"}, {ErrInvalidArgument, "Error"}};
    for (const auto &failure : failures) {
        const int number = failure.first;
        const char *title = failure.second;
        prompts.expectMessage(number == ErrOutOfMemory
                                  ? QStringLiteral("Out of memory. Close one or more program and try again.")
                                  : errorDescription(number),
                              vbCritical, QString::fromLatin1(title));
        // StartupForm 1 skips the startup screen, so Main goes straight into the load that throws
        // at step 4.
        storeStartupForm(QStringLiteral("1"));
        program = std::make_unique<ProbedProgram>(4, number);
        EXPECT_FALSE(program->Main());
        EXPECT_EQ(program->mainWindow(), nullptr);
        // The program is reset inside the loop, so the second failure starts from a fresh program.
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
    // The mask keeps the middle and cuts the top-left corner and the point near 398,388, so the
    // screen is not a plain rectangle.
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
    // Once started() is true, a second StartMainWindow keeps the first main window.
    screen->StartMainWindow();
    EXPECT_EQ(program->mainWindow(), first);
}

TEST_F(StartupScreen, OnlyOkLeavesIt)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    Form2 *screen = program->startupScreen();
    // close() is refused; the screen stays up and no main window is started.
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(program->mainWindow(), nullptr);
}

TEST_F(StartupScreen, TickedBoxIsStoredWhenTheMainWindowCloses)
{
    program = std::make_unique<Program>(QStringList());
    ASSERT_TRUE(program->Main());
    program->startupScreen()->Check1().setChecked(true);
    // Ticking the box sets StartupSwitch in the shared state at once; the profile is read back
    // only after the main window has closed.
    EXPECT_EQ(program->shared().switches.StartupSwitch, 1);
    program->startupScreen()->StartMainWindow();
    ASSERT_NE(program->mainWindow(), nullptr);
    program->mainWindow()->close();
    EXPECT_EQ(readStartupSwitches().StartupSwitch, 1);
    // The stored line has a blank after the equals sign, as in "StartupForm= 1".
    EXPECT_TRUE(test::readFile(profile::profileFilePath()).contains("StartupForm= 1"));
}

// Help, version and unknown options are answered before any window, so they
// work where no display is. A file whose name begins with "-" still opens:
// after "--", or when it exists.
TEST(CommandLineAnswers, OptionsAreAnsweredWithoutADisplayAndFilesStillOpen)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("-x.jpg")), "");
    test::writeFile(dir.filePath(QStringLiteral("my photo.jpg")), "");
    const QString working = QDir::currentPath();
    // In a temporary current folder, -x.jpg and "my photo.jpg" exist, so the cases can tell an
    // existing file starting with "-" from an unknown option.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // A missing -y.jpg is an unknown option, while the existing -x.jpg opens; after "--" anything
    // is a file, and --help anywhere else wins over a file. "my" and "photo.jpg" stay two
    // arguments even though only "my photo.jpg" exists.
    const struct {
        QStringList arguments;
        std::optional<int> status; // nothing: the viewer starts
        const char *begins;        // on stdout for status 0, on stderr for status 2
        QStringList file;          // what the viewer is given to open
    } cases[] = {
        {{QStringLiteral("--version")}, 0, "tervix 6.", {}},
        {{QStringLiteral("--help")}, 0, "Usage: tervix [FILE]", {}},
        {{QStringLiteral("-h")}, 0, "Usage: tervix [FILE]", {}},
        {{QStringLiteral("a.jpg"), QStringLiteral("--help")}, 0, "Usage: tervix [FILE]", {}},
        {{QStringLiteral("-v")}, 2, "tervix: unknown option '-v'\nUsage: tervix [FILE]", {}},
        {{QStringLiteral("--bogus"), QStringLiteral("a.jpg")}, 2, "tervix: unknown option '--bogus'\n", {}},
        {{QStringLiteral("-y.jpg")}, 2, "tervix: unknown option '-y.jpg'\n", {}},
        {{QStringLiteral("--"), QStringLiteral("-y.jpg")}, std::nullopt, nullptr, {QStringLiteral("-y.jpg")}},
        {{QStringLiteral("--"), QStringLiteral("--help")}, std::nullopt, nullptr, {QStringLiteral("--help")}},
        {{QStringLiteral("-x.jpg")}, std::nullopt, nullptr, {QStringLiteral("-x.jpg")}},
        {{QStringLiteral("my"), QStringLiteral("photo.jpg")},
         std::nullopt,
         nullptr,
         {QStringLiteral("my"), QStringLiteral("photo.jpg")}},
        {{QStringLiteral("a.jpg")}, std::nullopt, nullptr, {QStringLiteral("a.jpg")}},
        {{}, std::nullopt, nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Answered in-process first; an empty status means the viewer would start, and then only
        // fileArguments is checked.
        const std::optional<int> status = answerWithoutWindows(c.arguments, outStream, errStream);
        outStream.flush();
        errStream.flush();
        ASSERT_EQ(status, c.status);
        if (!c.status) {
            EXPECT_EQ(fileArguments(c.arguments), c.file);
            continue;
        }
        // Status 0 answers on stdout and status 2 on stderr; the other stream must stay empty.
        const QString &told = *c.status == 0 ? out : err;
        EXPECT_TRUE(told.startsWith(QLatin1String(c.begins))) << told.toStdString();
        EXPECT_TRUE((*c.status == 0 ? err : out).isEmpty());

        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With the xcb platform and no display variables, any attempt to open a window fails, so
        // the same exit code and identical output show the answer came before the GUI.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(TERVOLO_TERVIX_PROGRAM), c.arguments);
        ASSERT_TRUE(viewer.waitForFinished(10000));
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), *c.status);
        EXPECT_EQ(QString::fromUtf8(viewer.readAllStandardOutput()), out);
        EXPECT_EQ(QString::fromUtf8(viewer.readAllStandardError()), err);
    }
    // Puts back the working folder the later tests run in.
    QDir::setCurrent(working);
}

// The help names every kind of file the viewer opens.
TEST(CommandLineAnswers, TheHelpNamesEveryExtension)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    answerWithoutWindows({QStringLiteral("--help")}, outStream, errStream);
    outStream.flush();
    // Each extension the viewer opens must appear somewhere in the help text.
    for (const char *extension : {".bmp", ".ico", ".cur", ".gif", ".jpg", ".jpe", ".wmf", ".emf", ".kyv"})
        EXPECT_TRUE(out.contains(QLatin1String(extension))) << extension;
}

} // namespace
} // namespace tervolo
