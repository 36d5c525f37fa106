/*
 * Drives the main window's menus, toolbar buttons and shortcuts through the program fixture. It
 * checks where each item sits and how the slide-show, list and bar toggles change states and
 * captions. It also checks what opening Tools or the right-click popup switches on, how the help
 * text follows the pointer, and how the menu bitmaps follow the style's cell size. A fixed desktop
 * object and a recording xdg-open script take the place of the real ones, so the tests can see
 * what the window would start.
 */
#include "viewer/main_window.h"

#include "core/shell_routines.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/registry.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "platform/shell/desktop_applications.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/menu_bar.h"
#include "viewer/menu_bitmaps.h"
#include "viewer/menu_help.h"
#include "viewer/status_bar.h"

#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

namespace tervolo {
namespace {

using M = MenuItem;
using B = ToolbarButton;

class Menus : public test::ProgramFixture {
protected:
    // The main window, active so that its shortcuts reach it.
    Form1 &activeWindow(const QStringList &arguments = {})
    {
        Form1 &form = startMainWindow(arguments);
        form.activateWindow();
        // This is an EXPECT rather than an ASSERT because gtest's ASSERT can only return from a
        // void function, and this helper returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }
    // Two pictures, the first on show.
    Form1 &onTwoPictures()
    {
        folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
        Form1 &form = activeWindow({picturePath(QStringLiteral("a.bmp"))});
        // Activation opens a.bmp, so the list holds two pictures with index 0 selected and "next"
        // available.
        form.Form_Activate();
        return form;
    }
};

struct Place {
    int menu;
    int position;
    MenuItem item;
};

// The positions that the menu help and the bitmaps address, separators counted.
TEST_F(Menus, EachItemSitsAtItsPositionWithItsCaptionAndShortcut)
{
    Form1 &form = startMainWindow();
    const Place places[] = {
        {FileMenu, 0, M::menu1o},    {FileMenu, 2, M::Mpriv}, {FileMenu, 4, M::Mprint}, {FileMenu, 8, M::Mexit},
        {EditMenu, 4, M::MEdel},     {EditMenu, 6, M::Mrena}, {ViewMenu, 6, M::Mfull},  {ViewMenu, 11, M::Mload},
        {ZoomMenu, 2, M::Znor},      {ToolsMenu, 4, M::Msw},  {ToolsMenu, 8, M::MMake}, {ToolsMenu, 10, M::Mdcom},
        {ToolsMenu, 12, M::Moption}, {HelpMenu, 3, M::MHT},
    };
    const auto menus = form.menus().barMenus();
    for (const Place &place : places) {
        SCOPED_TRACE(itemSpec(place.item).caption);
        // The menu constant serves directly as the index into the bar's menus.
        const QList<QAction *> actions = menus.at(std::size_t(place.menu))->actions();
        ASSERT_LT(place.position, actions.size());
        EXPECT_EQ(actions.at(place.position), form.commands().item(place.item));
    }
    // The File menu has nine entries with a separator at position 1, and the Tools menu has
    // thirteen.
    EXPECT_EQ(menus.at(FileMenu)->actions().size(), 9);
    EXPECT_TRUE(menus.at(FileMenu)->actions().at(1)->isSeparator());
    EXPECT_EQ(menus.at(ToolsMenu)->actions().size(), 13);

    const QList<QAction *> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar.at(0)->text(), QStringLiteral("&File"));
    // With nothing open, the Edit and Zoom menus start disabled on the bar.
    EXPECT_FALSE(bar.at(EditMenu)->isEnabled());
    EXPECT_FALSE(bar.at(ZoomMenu)->isEnabled());
    EXPECT_EQ(form.commands().item(M::Mexit)->text(), QStringLiteral("E&xit            "));
    EXPECT_EQ(form.commands().item(M::Mexit)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The Msw submenu holds two actions, and the popup menu holds thirteen.
    EXPECT_EQ(form.menus().menu(M::Msw)->actions().size(), 2);
    EXPECT_EQ(form.menus().menu(M::popy)->actions().size(), 13);
}

TEST_F(Menus, SlideShowButtonTwiceStartsAndStopsWithTheCaptionFollowing)
{
    Form1 &form = onTwoPictures();
    CommandSet &commands = form.commands();
    QAction *button = commands.button(B::SlideShow);
    ASSERT_TRUE(button->isEnabled());
    // The first trigger starts the show: the button value becomes 1, the Tools caption says
    // "Stop", and the screen-saver button is off for as long as it runs.
    button->trigger();
    EXPECT_TRUE(form.slideShowRunning());
    EXPECT_EQ(commands.buttonValue(B::SlideShow), 1);
    EXPECT_EQ(commands.item(M::MTrun)->text(), QStringLiteral("Slide show Stop"));
    EXPECT_FALSE(commands.buttonEnabled(B::ScreenSaver));
    button->trigger();
    EXPECT_FALSE(form.slideShowRunning());
    EXPECT_EQ(commands.buttonValue(B::SlideShow), 0);
    EXPECT_EQ(commands.item(M::MTrun)->text(), QStringLiteral("Slide show Run"));
    EXPECT_TRUE(commands.buttonEnabled(B::ScreenSaver));
}

// The command reads the button's state from before the click and sets it.
TEST_F(Menus, TheListButtonHandsItsCommandTheStateBeforeTheClick)
{
    Form1 &form = startMainWindow();
    CommandSet &commands = form.commands();
    std::vector<int> seen;
    // The handler records the value it sees and then flips it itself. The recorded 1 and 0 show
    // that each command runs before anything else changes the button.
    commands.setHandler(M::Vlist, [&] {
        seen.push_back(commands.buttonValue(B::ImageList));
        commands.setButtonValue(B::ImageList, seen.back() == 1 ? 0 : 1);
    });
    commands.setEnabled(B::ImageList, true);
    ASSERT_EQ(commands.buttonValue(B::ImageList), 1);
    commands.button(B::ImageList)->trigger();
    EXPECT_EQ(commands.buttonValue(B::ImageList), 0);
    commands.button(B::ImageList)->trigger();
    EXPECT_EQ(commands.buttonValue(B::ImageList), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

// A desktop whose default program for every file is given by the test.
class FixedDesktop : public DesktopApplications {
public:
    explicit FixedDesktop(std::optional<QString> exec) : m_exec(std::move(exec)) {}
    QList<DesktopApplication> installed() const override { return {}; }
    // Ignores the file it is asked about, so every type gets the same answer: nothing when no Exec
    // was given, otherwise an entry carrying that Exec.
    std::optional<DesktopApplication> defaultFor(const QString &) const override
    {
        if (!m_exec)
            return std::nullopt;
        DesktopApplication app;
        app.id = QStringLiteral("paint.desktop");
        app.exec = *m_exec;
        return app;
    }

private:
    std::optional<QString> m_exec;
};

void registerType(const QString &extension, const QString &type, const QString &open, const QString &edit)
{
    using namespace registry;
    // Writes the text as the unnamed default value of a key under HKEY_CLASSES_ROOT, creating the
    // key if needed.
    const auto setDefault = [](const QString &path, const QString &text) {
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, QString(), REG_SZ, stringValue(text)), ERROR_SUCCESS);
        RegCloseKey(key);
    };
    // The extension's key names the type, and the type's key holds the verbs. An empty open or
    // edit command writes no key for that verb.
    setDefault(QLatin1Char('.') + extension, type);
    if (!open.isEmpty())
        setDefault(type + QStringLiteral("\\shell\\open\\command"), open);
    if (!edit.isEmpty())
        setDefault(type + QStringLiteral("\\Shell\\EDIT\\Command"), edit);
}

struct ToolsCase {
    const char *name;
    const char *file;    // shown; "" for none
    const char *open;    // the registered open command, "" for none, nullptr for no registration
    const char *edit;    // the registered Edit command
    const char *desktop; // the desktop default's Exec, nullptr for none
    bool shell, container, oass;
    QString editProgram; // "cat" stands for its full path
};

TEST_F(Menus, OpeningToolsFollowsTheShownFileAndItsTypesVerbs)
{
    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    ASSERT_FALSE(cat.isEmpty());
    // The shell flag drives Mpaint, Msw and MMake, and the container flag flips the KYV items. In
    // "our registration first", a registered type without Edit gives no program even though the
    // desktop has one. Exec lines with extra arguments, and an Edit command that is only a quote,
    // give none either.
    const ToolsCase cases[] = {
        {"nothing shown", "", nullptr, "", nullptr, false, false, false, {}},
        {"no registered type, no desktop program", "a.bmp", nullptr, "", nullptr, true, false, false, {}},
        {"a type without Edit", "a.gif", "\"/opt/tervix\" \"%1\"", "", nullptr, true, false, true, {}},
        {"a quoted program path", "a.jpg", "\"/opt/tervix\" \"%1\"", "\"/opt/My Paint/paint.bin\" \"%1\"", nullptr,
         true, false, true, QStringLiteral("/opt/My Paint/paint.bin")},
        {"an unquoted program", "b.JPE", "x", "/usr/bin/editor %1", nullptr, true, false, true,
         QStringLiteral("/usr/bin/editor")},
        {"an Edit command with no program", "a.wmf", "x", "\"", nullptr, true, false, true, {}},
        {"our registration first", "a.emf", "x", "", "cat %f", true, false, true, {}},
        {"the desktop's program", "a.ico", nullptr, "", "cat %f", true, false, true, QStringLiteral("cat")},
        {"a desktop program that needs more", "a.cur", nullptr, "", "cat -u %f", true, false, true, {}},
        {"a container", "a.kyv", nullptr, "", nullptr, true, true, false, {}},
        {"a container gone", "gone.kyv", nullptr, "", nullptr, false, true, false, {}},
    };
    Form1 &form = startMainWindow();
    CommandSet &commands = form.commands();
    for (const ToolsCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        // An empty file name means nothing is shown and the caption stays empty. A name containing
        // "gone" gets no file on disk.
        if (*c.file) {
            shown = picturePath(QString::fromLatin1(c.file));
            if (!shown.contains(QStringLiteral("gone")))
                test::writeFile(shown, "x");
        }
        // Lower-cased, so "b.JPE" registers under "jpe". An empty name gives an empty extension,
        // but no type is registered for it anyway.
        const QString extension = QString::fromLatin1(c.file).section(QLatin1Char('.'), -1).toLower();
        if (c.open)
            registerType(extension, QStringLiteral("Type_") + extension, QString::fromLatin1(c.open),
                         QString::fromLatin1(c.edit));
        form.setDesktopApplications(std::make_shared<FixedDesktop>(
            c.desktop ? std::optional<QString>(QString::fromLatin1(c.desktop)) : std::nullopt));
        form.document().setCaption(shown);
        // Every item the opening sets starts from the opposite state.
        for (MenuItem item : {M::Mpaint, M::Msw, M::MMake, M::Oass, M::MSedit})
            commands.setItemEnabled(item, !c.shell);
        // Opening the Tools menu is what recomputes these items. Closing it at once leaves the
        // states to be read.
        form.menus().menu(M::Mtool)->popup(QPoint(0, 0));
        form.menus().menu(M::Mtool)->close();

        EXPECT_EQ(commands.itemEnabled(M::Mpaint), c.shell);
        EXPECT_EQ(commands.itemEnabled(M::Msw), c.shell);
        EXPECT_EQ(commands.itemEnabled(M::MMake), c.shell);
        EXPECT_EQ(commands.itemEnabled(M::MMKyve), !c.container);
        EXPECT_EQ(commands.itemEnabled(M::MKyvOriginal), c.container);
        EXPECT_EQ(commands.itemEnabled(M::MPassChanger), c.container);
        EXPECT_EQ(commands.itemEnabled(M::Oass), c.oass);
        // The table writes "cat" for the program found on PATH, so the expectation swaps in that
        // full path.
        const QString program = c.editProgram == QLatin1String("cat") ? cat : c.editProgram;
        EXPECT_EQ(form.EditVerbProgram(), program);
        EXPECT_EQ(commands.itemEnabled(M::MSedit), !program.isEmpty());
        EXPECT_TRUE(commands.itemEnabled(M::Oother)) << "Open with is never switched off";
        EXPECT_FALSE(commands.item(M::Tile)->isVisible());
        EXPECT_EQ(commands.item(M::Cen)->text(), QStringLiteral("&OK"));
    }
}

// A menu closed with Escape, no command given, leaves the keys with the
// window at once: Space, Backspace and Pause act on the pictures and none of
// them opens the menu again.
TEST_F(Menus, AMenuClosedWithEscapeGivesTheKeysBack)
{
    // The offscreen platform hands the activation to a menu as it closes and
    // never back; a display gives it back to the window, so this runs on one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display's window activation";
    Form1 &form = onTwoPictures();
    // Focus starts on the list, which is where the keys should land once the menu is gone.
    form.File1().setFocus();
    QMenu *file = form.menus().menu(M::menu1);
    const struct {
        Qt::Key key;
        int selected;
        bool slideShow;
    } steps[] = {{Qt::Key_Space, 1, false}, {Qt::Key_Backspace, 0, false}, {Qt::Key_Pause, 0, true}};
    for (const auto &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
        QTest::keyClick(file, Qt::Key_Escape);
        ASSERT_FALSE(file->isVisible());
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.menuBar()->hasFocus());
        QWidget *keys = QApplication::focusWidget();
        // The key goes to whatever holds focus after the menu closed, or to the form if nothing
        // does.
        QTest::keyClick(keys ? keys : &form, step.key);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Space steps to the second picture and Backspace steps back to the first. Pause leaves
        // the selection alone and starts the slide show.
        EXPECT_EQ(form.File1().ListIndex(), step.selected);
        EXPECT_EQ(form.slideShowRunning(), step.slideShow);
    }
}

TEST_F(Menus, OpeningToolsStopsTheSlideShowForGoodAndThePopupSaysSo)
{
    Form1 &form = onTwoPictures();
    CommandSet &commands = form.commands();
    commands.button(B::SlideShow)->trigger();
    ASSERT_TRUE(form.slideShowRunning());
    QMenu *tools = form.menus().menu(M::Mtool);
    // Merely showing the Tools menu stops the show. Closing the menu must not restart it.
    tools->popup(QPoint(0, 0));
    EXPECT_FALSE(form.slideShowRunning());
    EXPECT_EQ(commands.buttonValue(B::SlideShow), 0);
    EXPECT_EQ(commands.item(M::MTrun)->text(), QStringLiteral("Slide show Run"));
    EXPECT_TRUE(commands.buttonEnabled(B::ScreenSaver));
    EXPECT_TRUE(commands.itemEnabled(M::Msaver));
    tools->close();
    EXPECT_FALSE(form.slideShowRunning());

    // A right click on the drawing surface opens the popup. Its slide-show item reads "Run" and is
    // enabled, matching the stopped show.
    QTest::mouseClick(&form.surface(), Qt::RightButton, {}, QPoint(40, 60));
    QMenu *popup = form.menus().menu(M::popy);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(commands.item(M::Prun)->text(), QStringLiteral("Slide show Run"));
    EXPECT_TRUE(commands.item(M::Prun)->isEnabled());
    popup->close();
}

TEST_F(Menus, ThePopupTakesItsTwinsStatesEachTimeItOpens)
{
    Form1 &form = onTwoPictures();
    CommandSet &commands = form.commands();
    QMenu *popup = form.menus().menu(M::popy);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        commands.setItemEnabled(M::MTnext, on);
        commands.setItemEnabled(M::MTpre, !on);
        commands.setItemEnabled(M::MTrun, on);
        commands.setButtonEnabled(B::ZoomIn, on);
        commands.setButtonEnabled(B::ZoomOut, !on);
        commands.setButtonEnabled(B::ActualSize, on);
        commands.setItemEnabled(M::Zmore, !on); // the button counts, not its menu twin
        // Each right click recopies the states into the popup, so the second round proves the copy
        // is taken afresh on every opening.
        QTest::mouseClick(&form.surface(), Qt::RightButton, {}, QPoint(40, 60));
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(commands.itemEnabled(M::Pnext), on);
        EXPECT_EQ(commands.itemEnabled(M::Ppre), !on);
        EXPECT_EQ(commands.itemEnabled(M::Prun), on);
        EXPECT_EQ(commands.itemEnabled(M::Pzin), on);
        EXPECT_EQ(commands.itemEnabled(M::Pzout), !on);
        EXPECT_EQ(commands.itemEnabled(M::Pzac), on);
        popup->close();
    }
    // Other buttons and the list do not open it.
    QTest::mouseClick(&form.surface(), Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseClick(&form.File1(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(&form.StatusBar1(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(popup->isVisible());

    commands.setItemEnabled(M::MTnext, true);
    QTest::mouseClick(&form.surface(), Qt::RightButton, {}, QPoint(40, 60));
    // The popup's next item is triggered while the popup is open and must step the list from 0 to
    // 1.
    commands.item(M::Pnext)->trigger();
    EXPECT_EQ(form.File1().ListIndex(), 1) << "Next image steps like Tools > Show next Image";
}

TEST_F(Menus, ExitTakesTheRoadOfTheCloseBoxSoTheSettingsAreSaved)
{
    using namespace registry;
    Form1 &form = activeWindow();
    form.resize(640, 480);
    program->shared().switches = StartupSwitches{1, 2, 0, 0};
    // Ctrl+Q closes the window just as the close box would. So the close writes the width, 640 ×
    // 15 = 9600, and the profile's animation mode.
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(OpenKeyGetString(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\KORVIK\\Tervolo"),
                               QStringLiteral("Window Width")),
              QStringLiteral("9600"));
    EXPECT_TRUE(test::readFile(profile::profileFilePath()).contains("AnimationMode= 2"));
}

// Counts the presses of one key that reach the window's widgets.
class KeyCounter : public QObject {
public:
    // The filter is installed on the whole application, so it sees every press on its way to any
    // widget.
    explicit KeyCounter(int key) : m_key(key) { qApp->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++presses;
        // Returning false lets each key go on to its target, so counting changes nothing.
        return false;
    }

private:
    int m_key;
};

TEST_F(Menus, AShortcutActsOnlyWhileItsMenuIsEnabledAndShown)
{
    Form1 &form = activeWindow();
    CommandSet &commands = form.commands();
    int zooms = 0, fullScreens = 0;
    commands.setHandler(M::Zmore, [&zooms] { ++zooms; });
    commands.setHandler(M::Mfull, [&fullScreens] { ++fullScreens; });
    commands.setItemEnabled(M::Zmore, true);

    // Enabling Zmore alone is not enough: Ctrl+Z does nothing while its parent Zoom menu is
    // disabled.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zooms, 0) << "the Zoom menu is disabled";
    commands.setItemEnabled(M::Mzoom, true);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zooms, 1);

    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(fullScreens, 1);
    // The six menus hidden, as the in-window full screen hides them: F2 is
    // the window's own key again.
    for (MenuItem menu : {M::menu1, M::Medit, M::Mview, M::Mzoom, M::Mtool, M::Mhelp})
        commands.item(menu)->setVisible(false);
    EXPECT_TRUE(form.menuBar()->isHidden());
    // Counting starts only after the menus are hidden, so the one press seen is the F2 that no
    // shortcut took.
    const KeyCounter f2(Qt::Key_F2);
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(fullScreens, 1);
    EXPECT_EQ(f2.presses, 1);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zooms, 1);
    // Showing just one menu brings the bar back, and with it F2 as a shortcut.
    commands.item(M::Mview)->setVisible(true);
    EXPECT_FALSE(form.menuBar()->isHidden());
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(fullScreens, 2);
}

TEST_F(Menus, AltFOpensTheFileMenu)
{
    Form1 &form = activeWindow();
    QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.menus().menu(M::menu1)->isVisible(); }, 10000));
    form.menus().menu(M::menu1)->close();
}

TEST_F(Menus, TheHelpTextFollowsThePointerOverTheOpenMenuAndThePanelsComeBack)
{
    Form1 &form = activeWindow();
    QPoint pointer(-100, -100);
    // The help reads the pointer through this function. The starting point at (-100, -100) lies
    // outside every menu.
    form.menuHelp().setPointerSource([&pointer] { return pointer; });
    PanelStatusBar &bar = form.StatusBar1();
    QMenu *file = form.menus().menu(M::menu1);
    // Opening the File menu through the bar starts Timer2, which samples the pointer while a menu
    // is open.
    form.menuBar()->setActiveAction(form.commands().item(M::menu1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 10000));
    EXPECT_TRUE(form.Timer2().isEnabled());
    const auto over = [&](int position) {
        // Moves the pointer to the centre of the item's rectangle, mapped to screen coordinates as
        // the help reads it.
        pointer = file->mapToGlobal(file->actionGeometry(file->actions().at(position)).center());
    };
    const std::pair<int, const char *> walk[] = {
        {0, "Open an existing image file"}, {1, ""}, {2, "Displays full page"}, {8, "Quit from this application"}};
    for (const auto &[position, text] : walk) {
        over(position);
        // While a menu is open, the bar is in simple mode showing the item's help. Over the
        // separator at position 1 it shows empty text.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar.isSimple() && bar.simpleText() == QLatin1String(text); }, 10000))
            << position;
    }
    file->close();
    // Closing the menu returns the panels, clears the simple text, stops Timer2 and resets the
    // hovered item to -1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isSimple(); }, 10000));
    EXPECT_EQ(bar.simpleText(), QString());
    EXPECT_FALSE(form.Timer2().isEnabled());
    EXPECT_EQ(form.menuHelp().HoveredMenuItem(), -1);

    // Tools: De-compression's string, and nothing inside Set wallpaper.
    QMenu *tools = form.menus().menu(M::Mtool);
    tools->popup(QPoint(0, 0));
    EXPECT_EQ(form.menuHelp().TrackedSubMenu(), ToolsMenu);
    pointer = tools->mapToGlobal(tools->actionGeometry(form.commands().item(M::Mdcom)).center());
    // The timer's slot is called directly, so each pointer move is sampled at once without waiting
    // for the timer.
    form.menuHelp().Timer2_Timer();
    EXPECT_EQ(bar.simpleText(), resourceString(248));
    pointer = QPoint(-100, -100);
    form.menuHelp().Timer2_Timer();
    EXPECT_EQ(bar.simpleText(), QString());
    tools->close();
}

TEST_F(Menus, SendFeedbackHandsTheBuildsAddressToTheDesktopAsOneArgument)
{
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("arguments"));
    // The script writes each argument it gets followed by "|". A single "|" at the end therefore
    // proves the address arrived as one argument.
    test::writeFile(bin.filePath(QStringLiteral("xdg-open")),
                    QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")), QFile::ReadOwner | QFile::ExeOwner);
    // Putting the script's folder first on PATH makes the window find this xdg-open before the
    // system's.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    Form1 &form = startMainWindow();
    form.commands().item(M::Mfeed)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !test::readFile(record).isEmpty(); }, 5000));
    EXPECT_EQ(test::readFile(record), QByteArray("mailto:" TERVOLO_FEEDBACK_ADDRESS "|"));
    // The built-in address must end in ".invalid", a top-level name reserved so that it never
    // resolves.
    EXPECT_TRUE(QByteArray(TERVOLO_FEEDBACK_ADDRESS).endsWith(".invalid"));
}

TEST_F(Menus, HidingTheBarsMovesTheListAndTheCaptionsFollow)
{
    Form1 &form = startMainWindow();
    CommandSet &commands = form.commands();
    const int height = form.surface().height();
    const int toolbar = form.Toolbar1().height();
    const int statusBar = form.StatusBar1().height();
    const auto list = [&] { return std::pair(form.File1().y(), form.File1().height()); };
    // The list runs from the bottom of the toolbar to the top of the status bar, within the
    // surface's height.
    ASSERT_EQ(list(), std::pair(toolbar, height - toolbar - statusBar));

    commands.item(M::Mvth)->trigger();
    EXPECT_TRUE(form.Toolbar1().isHidden());
    EXPECT_EQ(commands.item(M::Mvth)->text(), QStringLiteral("Toolbar show"));
    // Each hidden bar gives its height back to the list, and its item's caption switches between
    // "hide" and "show".
    EXPECT_EQ(list(), std::pair(0, height - statusBar));
    commands.item(M::Mvsh)->trigger();
    EXPECT_TRUE(form.StatusBar1().isHidden());
    EXPECT_EQ(commands.item(M::Mvsh)->text(), QStringLiteral("Statusbar show"));
    EXPECT_EQ(list(), std::pair(0, height));
    commands.item(M::Mvth)->trigger();
    EXPECT_EQ(commands.item(M::Mvth)->text(), QStringLiteral("Toolbar hide"));
    EXPECT_EQ(list(), std::pair(toolbar, height - toolbar));
    commands.item(M::Mvsh)->trigger();
    EXPECT_EQ(commands.item(M::Mvsh)->text(), QStringLiteral("Statusbar hide"));
    EXPECT_EQ(list(), std::pair(toolbar, height - toolbar - statusBar));
}

TEST_F(Menus, TheLoadGivesTheTwentyOneItemsTheirBitmaps)
{
    Form1 &form = startMainWindow();
    for (const MenuBitmapItem &entry : menuBitmapItems()) {
        SCOPED_TRACE(entry.file);
        const QAction *action = form.commands().item(entry.item);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->isIconVisibleInMenu());
    }
    // Mpage is not among the listed items and gets no icon.
    EXPECT_TRUE(form.commands().item(M::Mpage)->icon().isNull());
    // The offscreen style's 16-pixel cell takes the middle set as drawn.
    const QImage shown = form.commands().item(M::menu1o)->icon().pixmap(16, 16).toImage();
    // With offsets of 0, the 16-pixel set fills the offscreen style's 16-pixel cell exactly, so
    // the icon equals the set's bitmap.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), menuBitmap(16, 102).convertToFormat(QImage::Format_ARGB32));
}

// A style whose menus give their pictures cells of a chosen side.
class MenuCellStyle : public QProxyStyle {
public:
    explicit MenuCellStyle(int side) : QProxyStyle(QStringLiteral("Fusion")), m_side(side) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Only the small icon size is changed. That size is the cell the menus give their
        // pictures.
        return metric == PM_SmallIconSize ? m_side : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_side;
};

TEST_F(Menus, ANewStyleTakesTheSetThatFitsItsCells)
{
    Form1 &form = startMainWindow();
    const QAction *open = form.commands().item(M::menu1o);
    QApplication::setStyle(new MenuCellStyle(32));
    // Setting the style rebuilds the icons for the new 32-pixel cell, leaving one size only.
    ASSERT_EQ(open->icon().availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage cell = open->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage large = menuBitmap(25, 102).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(cell.copy(4, 4, 25, 25), large) << "the 25-pixel set, its offsets of 3.5 made whole";
    EXPECT_EQ(cell.pixelColor(3, 3).alpha(), 0);

    // Cells too small for any set leave the bitmaps as they were.
    QApplication::setStyle(new MenuCellStyle(12));
    // A 12-pixel cell picks no set, so the icons keep their 32-pixel form.
    EXPECT_EQ(open->icon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

} // namespace
} // namespace tervolo
