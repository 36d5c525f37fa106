/*
 * Drives the main window through the program fixture and checks several things about it. It checks
 * what the window reads from and writes back to its registry key and profile file, and how it
 * opens a file named on the command line. It also checks how its commands switch on and off, and
 * how its status bar fits its panels into a narrow width. The storeSetting helper prepares values,
 * and storedSettings reads them back as raw bytes in the registry's enumeration order. Tests that
 * loop over cases reset the program after each one, so every start begins from the key as stored.
 */
#include "viewer/main_window.h"

#include "core/shared_state.h"
#include "libs/settings/locked_update.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry.h"
#include "libs/settings/settings_files.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/status_bar.h"

#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

using namespace registry;

// Every settings test here reads and writes values under this one key of HKEY_LOCAL_MACHINE. The
// Exit test in the menus file reads the same path.
const QString SettingsKey = QStringLiteral("Software\\KORVIK\\Tervolo");

// Creates the key if it is missing and stores the text as a string value. A failing ASSERT here
// returns only from this helper, not from the calling test, so the test carries on.
void storeSetting(const char *name, const QString &text)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QLatin1String(name), REG_SZ, stringValue(text)), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Returns every value under the key as a name with its raw bytes, in enumeration order. It returns
// an empty list while the key does not exist yet. String data keeps its terminating zero byte,
// which is why the expectations below count one byte more than the digits, as in ("9600", 5).
std::vector<std::pair<QString, QByteArray>> storedSettings()
{
    std::vector<std::pair<QString, QByteArray>> values;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    QString name;
    QByteArray data;
    quint32 type = 0;
    // The loop ends at the first index that does not succeed, which is how the enumeration signals
    // that no values remain.
    for (quint32 i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i)
        values.emplace_back(name, data);
    RegCloseKey(key);
    return values;
}

class MainWindowSettings : public test::ProgramFixture {};

// With nothing stored, every property keeps its design value. Panel 7 holds the name with a
// trailing blank, unlike the window title.
TEST_F(MainWindowSettings, WithoutStoredValuesTheDesignHolds)
{
    Form1 &form = startMainWindow();
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.Timer1().interval(), 1000);
    EXPECT_EQ(form.surface().backColor(), QColor(Qt::black));
    EXPECT_EQ(form.ZoomLevel(), 0);
    EXPECT_EQ(form.MinSizeX, 360);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TERVOLO"));
    EXPECT_EQ(form.StatusBar1().panelText(7), QStringLiteral("TERVOLO "));
    EXPECT_EQ(form.StatusBar1().panelToolTip(1), QStringLiteral("Total Image file in the folder"));
}

// A first start makes the settings key, but not while the window loads: the
// write waits for the disk, and the window is to be seen first.
TEST_F(MainWindowSettings, AFirstStartMakesTheKeyOnceTheWindowIsOnTheScreen)
{
    const auto keyExists = [] {
        HKEY key = 0;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    };
    Form1 &form = startMainWindow();
    // This is checked right after the start and before the window is exposed, to show that loading
    // itself writes nothing.
    EXPECT_FALSE(keyExists());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor(keyExists));
    // The key appears but stays empty: a first start creates it without writing any value, and
    // only closing fills it.
    EXPECT_TRUE(storedSettings().empty());
}

// Each value is parsed on its own. A width of 9000 gives 600 pixels at fifteen units per pixel.
// The height "abc" does not parse, so the design height stays. An interval of 0 is refused. A
// colour of 255 turns both the property and the painted canvas red. A top of 1500 gives 100, and a
// left of -30 is clamped to 0.
TEST_F(MainWindowSettings, EachStoredValueAppliesWhenItParses)
{
    const QString pictures = folderOf({QStringLiteral("a.bmp")});
    storeSetting("Window Width", QStringLiteral("9000"));
    storeSetting("Window Height", QStringLiteral("abc"));
    storeSetting("Slide interval", QStringLiteral("0"));
    storeSetting("Back color", QStringLiteral("255"));
    storeSetting("Window Top", QStringLiteral("1500"));
    storeSetting("Window Left", QStringLiteral("-30"));
    storeSetting("InDir", pictures.chopped(1)); // without its "/"
    Form1 &form = startMainWindow();
    EXPECT_EQ(form.width(), 600);
    EXPECT_EQ(form.Timer1().interval(), 1000) << "interval 0 keeps the design's 1000";
    EXPECT_EQ(form.surface().backColor(), QColor(Qt::red));
    EXPECT_EQ(form.surface().canvas().pixelColor(10, 100), QColor(Qt::red));
    EXPECT_EQ(form.pos(), QPoint(0, 100)) << "a negative left goes to 0";
    // The folder comes back with its trailing "/" even though it was stored without one, and the
    // list shows that the folder was read.
    EXPECT_EQ(form.CurrentFolder(), pictures);
    EXPECT_EQ(QDir(form.File1().Path()), QDir(pictures));
    EXPECT_EQ(form.File1().ListCount(), 1);
}

// Sizes and places are stored as text at fifteen units per pixel: 640 by 480 at (30, 45) gives
// 9600, 7200, 450 and 675. The black background is saved as "0". The four switches go to the
// profile file, not to the key.
TEST_F(MainWindowSettings, ClosingWritesTheSevenValuesInOrderAndTheSwitches)
{
    storeSetting("Slide interval", QStringLiteral("2500"));
    Form1 &form = startMainWindow();
    // The switches are set on the shared state after the start, so the close writes these four
    // numbers to the profile file.
    program->shared().switches = StartupSwitches{1, 3, 0, 1};
    form.resize(640, 480);
    form.move(30, 45);
    form.close();

    // The interval was stored before the start, so it keeps its place at the front, and the close
    // appends the six new values after it.
    const auto values = storedSettings();
    std::vector<QString> names;
    for (const auto &[name, data] : values)
        names.push_back(name);
    // The interval existed before; the others are appended in the order written.
    const std::vector<QString> expected = {QStringLiteral("Slide interval"), QStringLiteral("Window Width"),
                                           QStringLiteral("Window Height"),  QStringLiteral("Back color"),
                                           QStringLiteral("Window Top"),     QStringLiteral("Window Left"),
                                           QStringLiteral("InDir")};
    EXPECT_EQ(names, expected);
    // Building a map drops the order, so each value can be looked up by name.
    const std::map<QString, QByteArray> byName(values.begin(), values.end());
    EXPECT_EQ(byName.at(QStringLiteral("Window Width")), QByteArray("9600", 5));
    EXPECT_EQ(byName.at(QStringLiteral("Window Height")), QByteArray("7200", 5));
    EXPECT_EQ(byName.at(QStringLiteral("Slide interval")), QByteArray("2500", 5));
    EXPECT_EQ(byName.at(QStringLiteral("Back color")), QByteArray("0", 2));
    EXPECT_EQ(byName.at(QStringLiteral("Window Top")), QByteArray("675", 4));
    EXPECT_EQ(byName.at(QStringLiteral("Window Left")), QByteArray("450", 4));

    // The whole profile file is printed if the first check fails, so a mismatch shows what was
    // written.
    const QByteArray ini = test::readFile(profile::profileFilePath());
    EXPECT_TRUE(ini.contains("StartupForm= 1")) << ini.constData();
    EXPECT_TRUE(ini.contains("AnimationMode= 3"));
    EXPECT_TRUE(ini.contains("FullScreenMode= 0"));
    EXPECT_TRUE(ini.contains("AnimatedGifMode= 1"));
}

// A maximised window saves the size and place it had before showMaximized. A 500-wide window at
// (20, 40) gives 7500, 300 and 600, not the maximised geometry.
TEST_F(MainWindowSettings, AMaximisedWindowSavesItsNormalGeometry)
{
    Form1 &form = startMainWindow();
    form.resize(500, 400);
    form.move(20, 40);
    form.showMaximized();
    form.close();
    const auto values = storedSettings();
    const std::map<QString, QByteArray> byName(values.begin(), values.end());
    EXPECT_EQ(byName.at(QStringLiteral("Window Width")), QByteArray("7500", 5));
    EXPECT_EQ(byName.at(QStringLiteral("Window Left")), QByteArray("300", 4));
    EXPECT_EQ(byName.at(QStringLiteral("Window Top")), QByteArray("600", 4));
}

TEST_F(MainWindowSettings, TheLastFolderComesBackAfterARestartWhateverItsName)
{
    // The names mix Latin accents, Cyrillic, CJK with a blank, and a character outside the basic
    // plane. Each one must survive being stored as InDir and read back by the next start.
    const QString names[] = {
        QStringLiteral("Pictures"),         QString::fromUtf8("Äpfel öl übrig"), QString::fromUtf8("Фотографии"),
        QString::fromUtf8("写真 アルバム"), QString::fromUtf8("Ferien 🌴"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString pictures = folder.filePath(name) + QLatin1Char('/');
        test::writePicture(pictures + QStringLiteral("a.bmp"), QSize(20, 20), Qt::red);
        Form1 &form = startMainWindow({pictures + QStringLiteral("a.bmp")});
        // Activation opens the command-line file, and that file's folder becomes the current one
        // that the close stores.
        form.Form_Activate();
        ASSERT_EQ(form.CurrentFolder(), pictures);
        form.close();
        // Dropping the program before starting again makes the second window read the key the way
        // a new run would.
        program.reset();
        Form1 &again = startMainWindow();
        EXPECT_EQ(again.CurrentFolder(), pictures);
        EXPECT_EQ(again.File1().ListCount(), 1);
        program.reset();
    }
}

// A folder is read once its path and pattern are both known: with a file on
// the command line the stored folder is never read at all.
TEST_F(MainWindowSettings, TheListReadsOneFolderOnceAtStart)
{
    // The stored folder holds one picture. With no argument it is the folder listed, and a file
    // argument must keep it from being read at all.
    QTemporaryDir stored;
    test::writePicture(stored.filePath(QStringLiteral("s.bmp")), {4, 4}, Qt::red);
    storeSetting("InDir", stored.path());
    const QString pictures = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
    const struct {
        QStringList arguments;
        QString listed;
    } cases[] = {{{}, stored.path() + QLatin1Char('/')}, {{pictures + QStringLiteral("a.bmp")}, pictures}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        Form1 &form = startMainWindow(c.arguments);
        form.Form_Activate();
        EXPECT_EQ(form.File1().Path(), c.listed);
        // A read count of 1 in both cases shows that no folder was read twice and that the stored
        // folder was not read before the argument's.
        EXPECT_EQ(form.File1().readCount(), 1);
        program.reset();
    }
}

// A process killed while it held the settings lock leaves the lock file behind.
TEST_F(MainWindowSettings, LockFilesLeftBehindDoNotHoldUpTheClose)
{
    Form1 &form = startMainWindow();
    program->shared().switches = StartupSwitches{1, 0, 0, 0};
    // Writes an empty ".lock" file next to each settings file, as a process killed while holding
    // the lock would leave them.
    for (const QString &path : settingsFilePaths())
        test::writeFile(path + QStringLiteral(".lock"), {});
    // Reads the number of lock waits on this thread before the close, so any wait the close makes
    // shows up as a difference.
    const qint64 waits = FileLock::waitsOnThisThread();
    form.close();
    EXPECT_EQ(FileLock::waitsOnThisThread(), waits) << "a stale lock held it up for 30 s";
    // All seven values still reach the key, and the profile file still gets its switch, despite
    // the leftover locks.
    EXPECT_EQ(storedSettings().size(), 7u);
    EXPECT_TRUE(test::readFile(profile::profileFilePath()).contains("StartupForm= 1"));
}

class SlowMainWindowStart : public test::ProgramFixture {};

// Started from a folder of 200,000 files, a quarter of them pictures, the
// window reads it once: three reads took ten seconds. How long one read
// takes is measured in bench/.
TEST_F(SlowMainWindowStart, AFolderOfManyFilesIsReadOnce)
{
    // Names are built as bytes, and the files are made with plain POSIX calls. Every fourth index
    // gets ".jpg", so 50,000 of the 200,000 files are pictures.
    const QByteArray many = QFile::encodeName(folder.filePath(QStringLiteral("many"))) + '/';
    ASSERT_EQ(::mkdir(many.constData(), 0700), 0);
    for (int i = 0; i < 200000; ++i) {
        const QByteArray name = many + QByteArray::number(i) + (i % 4 == 0 ? ".jpg" : ".txt");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QString working = QDir::currentPath();
    // Started with no argument here, the window lists the current folder. So the current folder is
    // switched only for the start and restored right after it.
    QDir::setCurrent(QFile::decodeName(many));
    Form1 &form = startMainWindow();
    QDir::setCurrent(working);
    EXPECT_EQ(form.File1().readCount(), 1);
    // The count confirms that only the ".jpg" files are listed, one per four indices.
    EXPECT_EQ(form.File1().ListCount(), 50000);
}

class CommandLine : public test::ProgramFixture {};

// The system hands the arguments over split: a quote is part of the name.
TEST_F(CommandLine, TheArgumentOpensAsItStandsQuotesAndAll)
{
    // The folder holds four ".jpg"/".JPG" names, one with a blank and one with a quote inside it.
    // The list is expected to show all four.
    folderOf(
        {QStringLiteral("my pic.jpg"), QStringLiteral("B.JPG"), QStringLiteral("ab.jpg"), QStringLiteral("a\"b.jpg")});
    const struct {
        QStringList arguments;
        const char *shown; // nullptr: opens nothing
    } cases[] = {
        {{picturePath(QStringLiteral("my pic.jpg"))}, "my pic.jpg"},
        // Arguments split at the blank join again.
        {picturePath(QStringLiteral("my pic.jpg")).split(QLatin1Char(' ')), "my pic.jpg"},
        {{picturePath(QStringLiteral("B.JPG"))}, "B.JPG"},
        {{picturePath(QStringLiteral("a\"b.jpg"))}, "a\"b.jpg"},
        // Ends in a quote, not in an extension.
        {{QLatin1Char('"') + picturePath(QStringLiteral("my pic.jpg")) + QLatin1Char('"')}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        // Only the quoted case expects the error prompt. It is registered before the start so that
        // the prompt raised during activation is matched.
        if (!c.shown)
            prompts.expectMessage(
                QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"),
                vbCritical, QStringLiteral("Error opening file"));
        Form1 &form = startMainWindow(c.arguments);
        form.Form_Activate();
        if (!c.shown) {
            EXPECT_TRUE(form.Picture2().isEmpty());
            EXPECT_EQ(form.windowTitle(), QStringLiteral("TERVOLO"));
            program.reset();
            continue;
        }
        // The remaining cases must open the picture, make its folder current and select its exact
        // name, keeping the case of "B.JPG".
        EXPECT_FALSE(form.Picture2().isEmpty());
        EXPECT_EQ(form.CurrentFolder(), folder.path() + QLatin1Char('/'));
        EXPECT_EQ(form.File1().ListCount(), 4);
        EXPECT_EQ(form.File1().FileName(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form.Caption(), picturePath(QString::fromLatin1(c.shown)));
        EXPECT_TRUE(form.commands().itemEnabled(MenuItem::Mref));
        const int loads = form.loadCount();
        form.Form_Activate(); // later activations open nothing again
        EXPECT_EQ(form.loadCount(), loads);
        program.reset();
    }
}

TEST_F(CommandLine, AnUnknownExtensionOrABrokenPictureLeavesTheWindowOpen)
{
    // The bytes form a real picture, so it is the ".jpeg" extension alone that is refused.
    test::writeFile(picturePath(QStringLiteral("a.jpeg")), test::pictureBytes("jpg", {4, 4}, Qt::red));
    prompts.expectMessage(
        QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"), vbCritical,
        QStringLiteral("Error opening file"));
    Form1 &form = startMainWindow({picturePath(QStringLiteral("a.jpeg"))});
    form.Form_Activate();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Picture2().isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TERVOLO"));
    program.reset();

    const QString broken = picturePath(QStringLiteral("text.jpg"));
    // The file has picture data that does not decode, under a ".jpg" name. The folder also gets
    // fine.bmp, so the broken file sits in a list of two.
    test::writeFile(broken, test::readFile(test::dataPath(QStringLiteral("broken/text-named.jpg"))));
    folderOf({QStringLiteral("fine.bmp")});
    prompts.expectMessage(QStringLiteral("Invalid picture"), vbCritical, QStringLiteral("Error on opening file"));
    Form1 &again = startMainWindow({broken});
    again.Form_Activate();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.Picture2().isEmpty());
    // The file stands selected in its folder, its error in the status bar.
    EXPECT_EQ(again.File1().FileName(), QStringLiteral("text.jpg"));
    EXPECT_EQ(again.StatusBar1().panelText(3), QStringLiteral("text.jpg"));
    EXPECT_EQ(again.StatusBar1().panelText(6), QStringLiteral("Invalid picture"));
    EXPECT_TRUE(again.commands().buttonEnabled(ToolbarButton::Refresh)) << "the folder can be refreshed";
}

// No click reports a file that the list does not show: its failure still
// ends in the status bar, never in "LOADING....".
TEST_F(CommandLine, AFileTheListDoesNotShowHasItsFailureInTheStatusBar)
{
    // fine.bmp gives the list one picture. Each case then makes a path under a ".jpg" name that
    // the list cannot show: a missing file, a FIFO, a folder, and a link to nothing.
    folderOf({QStringLiteral("fine.bmp")});
    const struct {
        const char *name;
        const char *error;
        std::function<void(const QByteArray &path)> make;
    } cases[] = {
        {"gone.jpg", "File not found", [](const QByteArray &) {}},
        {"pipe.jpg", "Path/File access error", [](const QByteArray &path) { ::mkfifo(path.constData(), 0600); }},
        {"folder.jpg", "Path/File access error", [](const QByteArray &path) { ::mkdir(path.constData(), 0700); }},
        {"dangling.jpg", "File not found",
         [](const QByteArray &path) { ASSERT_EQ(::symlink("nowhere.jpg", path.constData()), 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = picturePath(QString::fromLatin1(c.name));
        c.make(QFile::encodeName(path));
        prompts.expectMessage(QString::fromLatin1(c.error), vbCritical, QStringLiteral("Error on opening file"));
        Form1 &form = startMainWindow({path});
        QString panel6WhileTold;
        // Records panel 6 while the prompt is being shown, to prove that the error is in the
        // status bar before the user is told.
        prompts.whileAsked([&](const test::PromptCall &) { panel6WhileTold = form.StatusBar1().panelText(6); });
        form.Form_Activate();
        // Clears the hook, so it does not reach a form that the next case has reset away.
        prompts.whileAsked({});
        EXPECT_EQ(panel6WhileTold, QString::fromLatin1(c.error)) << "the load is over when it is told";
        const PanelStatusBar &bar = form.StatusBar1();
        EXPECT_EQ(bar.panelText(6), QString::fromLatin1(c.error));
        EXPECT_TRUE(form.Picture2().isEmpty());
        EXPECT_EQ(form.Caption(), path);
        // The failing file is not in the list, so the position panel shows 0 of the one listed
        // picture.
        EXPECT_EQ(bar.panelText(1), QStringLiteral(" 0/ 1"));
        EXPECT_EQ(bar.panelText(3), QString::fromLatin1(c.name));
        // Nothing is shown, so zooming stays off, while refreshing the folder stays possible.
        EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::ZoomIn));
        EXPECT_TRUE(form.commands().buttonEnabled(ToolbarButton::Refresh)) << "the folder can be refreshed";
        program.reset();
    }
}

// In a Qt window title, "[*]" is the placeholder for the modified mark. Both the caption and the
// native window's title must show it literally.
TEST_F(CommandLine, ACaptionShowsBracketsAsWritten)
{
    folderOf({QStringLiteral("odd[*].bmp")});
    Form1 &form = startMainWindow({picturePath(QStringLiteral("odd[*].bmp"))});
    form.Form_Activate();
    EXPECT_EQ(form.Caption(), picturePath(QStringLiteral("odd[*].bmp")));
    EXPECT_EQ(form.windowHandle()->title(), picturePath(QStringLiteral("odd[*].bmp")));
}

class CommandState : public test::ProgramFixture {};

// The number of pictures, the list index to select (-1 for none), and the expected states of the
// previous, next and slide-show commands.
struct NavigationCase {
    int count;
    int index;
    bool previous, next, run;
};

TEST_F(CommandState, NavigationFollowsThePositionInTheList)
{
    // With fewer than two pictures nothing is on, and "run" follows only the count. Previous needs
    // an index above 0, and next an index below the last. With three pictures and no selection,
    // both steps are on.
    const NavigationCase cases[] = {
        {0, -1, false, false, false}, {1, 0, false, false, false}, {1, -1, false, false, false},
        {2, 0, false, true, true},    {2, 1, true, false, true},   {3, 1, true, true, true},
        {3, -1, true, true, true},    {3, 2, true, false, true},
    };
    Form1 &form = startMainWindow();
    for (const NavigationCase &c : cases) {
        // Each case writes its pictures into a fresh temporary folder, which is removed when the
        // iteration ends.
        QTemporaryDir dir;
        for (int i = 0; i < c.count; ++i)
            test::writePicture(dir.filePath(QStringLiteral("p%1.bmp").arg(i)), {4, 4}, Qt::red);
        form.File1().setPath(dir.path());
        if (c.index >= 0) {
            // Signals are blocked so that selecting the index does not set off the list's
            // selection handlers.
            const QSignalBlocker quiet(&form.File1());
            form.File1().setListIndex(c.index);
        }
        // Called directly, so the states come only from the count and the index just set.
        form.UpdateNavigationCommands();
        SCOPED_TRACE(QStringLiteral("%1 files, index %2").arg(c.count).arg(c.index).toStdString());
        const CommandSet &commands = form.commands();
        EXPECT_EQ(commands.buttonEnabled(ToolbarButton::PreviousImage), c.previous);
        EXPECT_EQ(commands.itemEnabled(MenuItem::MTpre), c.previous);
        EXPECT_EQ(commands.buttonEnabled(ToolbarButton::NextImage), c.next);
        EXPECT_EQ(commands.itemEnabled(MenuItem::MTnext), c.next);
        EXPECT_EQ(commands.buttonEnabled(ToolbarButton::SlideShow), c.run);
        EXPECT_EQ(commands.itemEnabled(MenuItem::MTrun), c.run);
    }
}

// One row per command of the state table: what each procedure leaves it at
// ('+' on, '-' off, '.' unchanged), starting from the opposite of a guess.
struct CommandRow {
    // Empty for Mprop, the one row without a toolbar button. For that row only the menu item is
    // set and checked.
    std::optional<ToolbarButton> button;
    MenuItem item;
    char disableView, tf1On, tf1Off, notFound;
};

TEST_F(CommandState, EachProcedureSwitchesItsRows)
{
    using B = ToolbarButton;
    using M = MenuItem;
    // Zoom, copy to clipboard and print go off in both DisableViewCommands and File_not_found, and
    // T_F1 leaves them alone. The file commands go on with DisableViewCommands and T_F1(true), and
    // off with T_F1(false) and File_not_found.
    const CommandRow rows[] = {
        {B::ZoomIn, M::Zmore, '-', '.', '.', '-'},    {B::ActualSize, M::Znor, '-', '.', '.', '-'},
        {B::ZoomOut, M::Zless, '-', '.', '.', '-'},   {B::CopyToClipboard, M::Mcopy, '-', '.', '.', '-'},
        {B::CopyTo, M::Mcoto, '+', '+', '-', '-'},    {B::CopyToFloppy, M::Mflop, '+', '+', '-', '-'},
        {B::Delete, M::MEdel, '+', '+', '-', '-'},    {B::Rename, M::Mrena, '+', '+', '-', '-'},
        {std::nullopt, M::Mprop, '+', '+', '-', '-'}, {B::Print, M::Mprint, '-', '.', '.', '-'},
    };
    Form1 &form = startMainWindow();
    CommandSet &commands = form.commands();
    const std::pair<const char *, std::function<void()>> procedures[] = {
        {"DisableViewCommands", [&] { form.DisableViewCommands(); }},
        {"T_F1(True)", [&] { form.T_F1(true); }},
        {"T_F1(False)", [&] { form.T_F1(false); }},
        {"File_not_found", [&] { form.File_not_found(); }},
    };
    // Each procedure runs twice, once from all off and once from all on. That way a "." shows up
    // as the start state, while "+" and "-" show as forced.
    for (int p = 0; p < 4; ++p) {
        for (const bool start : {false, true}) {
            for (const CommandRow &row : rows) {
                if (row.button)
                    commands.setButtonEnabled(*row.button, start);
                commands.setItemEnabled(row.item, start);
            }
            procedures[p].second();
            for (const CommandRow &row : rows) {
                // Takes the p-th of the four letters in the row. Their order matches the order of
                // the procedures array.
                const char want = (&row.disableView)[p];
                const bool expected = want == '.' ? start : want == '+';
                SCOPED_TRACE(std::string(procedures[p].first) + " " + itemSpec(row.item).caption);
                if (row.button) {
                    EXPECT_EQ(commands.buttonEnabled(*row.button), expected);
                }
                EXPECT_EQ(commands.itemEnabled(row.item), expected);
            }
        }
    }
    // T_F1(true) shows Image2. File_not_found hides it again and shrinks its frame to 1 by 1.
    form.T_F1(true);
    EXPECT_TRUE(form.Image2().isVisibleTo(&form));
    form.File_not_found();
    EXPECT_FALSE(form.Image2().isVisibleTo(&form));
    EXPECT_EQ(form.Image2().frameRect().size(), QSizeF(1, 1));
}

TEST_F(CommandState, DisableViewCommandsShowsTheSizeOfTheFile)
{
    Form1 &form = startMainWindow();
    // 2560 bytes, two and a half kilobytes, show as " 2 KB" with a leading blank.
    test::writeFile(picturePath(QStringLiteral("x.jpg")), QByteArray(2560, 'x'));
    form.document().setCurrentFile(picturePath(QStringLiteral("x.jpg")));
    form.DisableViewCommands();
    EXPECT_EQ(form.StatusBar1().panelText(4), QStringLiteral(" 2 KB"));
    // Pointing the document at a missing file and recomputing leaves the last size in panel 4.
    form.document().setCurrentFile(picturePath(QStringLiteral("gone.jpg")));
    form.DisableViewCommands();
    EXPECT_EQ(form.StatusBar1().panelText(4), QStringLiteral(" 2 KB")) << "a gone file keeps the size shown";
}

// A narrow status bar leaves panels out whole, the least telling first,
// and shortens the name with "…"; no panel shows a fragment of its text, and
// every text stays whole for those who read it.
TEST(StatusBarPanels, ANarrowBarLeavesPanelsOutRatherThanCuttingThem)
{
    // One text per panel, in order from panel 1 to panel 7. The long name in panel 3 is the one
    // that can be shortened.
    const QStringList texts{
        QStringLiteral(" 17/ 24"), QStringLiteral("jpg"), QStringLiteral("a long holiday photo from the beach.jpg"),
        QStringLiteral(" 19 KB"),  QStringLiteral("67%"), QStringLiteral("Loaded in: 0 sec"),
        QStringLiteral("TERVOLO ")};
    const struct {
        int width;
        QList<int> shown;
        bool nameShortened;
    } cases[] = {
        {1000, {1, 2, 3, 4, 5, 6, 7}, false},
        {721, {1, 2, 3, 4, 5, 6, 7}, true},
        {359, {1, 3, 5}, true},
        {200, {1, 3}, true},
    };
    PanelStatusBar bar;
    for (int panel = 1; panel <= PanelStatusBar::PanelCount; ++panel)
        bar.setPanelText(panel, texts.at(panel - 1));
    bar.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        bar.resize(c.width, bar.height());
        // Lets the resize be laid out before the drawn texts are read.
        QApplication::processEvents();
        for (int panel = 1; panel <= PanelStatusBar::PanelCount; ++panel) {
            const QString &text = texts.at(panel - 1);
            // panelText keeps the full text at every width, whatever is drawn. shownPanelText is
            // what the bar actually paints.
            EXPECT_EQ(bar.panelText(panel), text);
            const QString shown = bar.shownPanelText(panel);
            if (!c.shown.contains(panel))
                EXPECT_EQ(shown, QString()) << panel;
            else if (panel == 3 && c.nameShortened)
                EXPECT_TRUE(shown.contains(QChar(0x2026)) && shown.endsWith(QLatin1String(".jpg")) && shown.size() > 8)
                    << shown.toStdString();
            else
                EXPECT_EQ(shown, text) << panel;
        }
    }
}

} // namespace
} // namespace tervolo
