/*
 * Tests the main window's windowed full-screen mode. Entering it hides the menu bar, toolbar and
 * status bar and shows a separate tool window with an empty title. Every way of leaving must bring
 * the bars, the menu captions, the list's layout and the window's place back. The fixture's
 * `shown()` opens the main window on a folder of three pictures. `tools()` and `toolButton()`
 * reach the tool window, which is found among the form's children, and its buttons by index. Each
 * looping test resets the program at the end of every case, so the next case builds a fresh main
 * window.
 */
#include "modes/full_screen_tools.h"

#include "core/help_window.h"
#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include "support/fixed_border.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace tervolo {
namespace {

using M = MenuItem;

class WindowedFullScreen : public test::ProgramFixture {
protected:
    // The main window showing the first of three pictures, full screen in
    // the window itself.
    Form1 &shown()
    {
        const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
        Form1 &form = startMainWindow();
        // The switch is cleared on the shared state before any picture is chosen, so the selection
        // made below happens with it at 0.
        program->shared().switches.ControlLessSwitch = 0;
        // The document and the list both get the folder before an index is set; selecting index 0
        // then shows the folder's first picture.
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        form.File1().setListIndex(0);
        // EXPECT rather than ASSERT because ASSERT_* can only be used in functions returning void,
        // and this one returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }

    // `findChild` gives null when the form has no such child; the tests check for null before
    // first dereferencing it.
    static Form12 *tools(Form1 &form) { return form.findChild<Form12 *>(); }

    static QToolButton &toolButton(Form12 &tools, int index)
    {
        // The toolbar's widget for the action is cast and dereferenced unchecked, so `index` must
        // name an action that sits on `Toolbar1`.
        return *qobject_cast<QToolButton *>(tools.Toolbar1().widgetForAction(&tools.button(index)));
    }

    // Where the main window's keys arrive.
    static QWidget &keyTarget(Form1 &form)
    {
        // Activating and waiting first makes `focusWidget()` reflect this window; when focus is
        // null or in another window, keys go to the form itself.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QWidget *focus = QApplication::focusWidget();
        return focus && focus->window() == &form ? *focus : form;
    }

    // The action's text, compared against "&Full screen" and "Normal screen" to see which state
    // the popup offers.
    static QString caption(Form1 &form, MenuItem item) { return form.commands().item(item)->text(); }
};

TEST_F(WindowedFullScreen, TheBarsGoAndComeBackWithTheirCaptionsAndTheWindowKeepsItsPlace)
{
    // The bars' state before entering differs per case, yet after leaving both bars are expected
    // shown, with "hide" captions, in every case.
    const struct {
        const char *what;
        bool toolbarHidden;
        bool statusBarHidden;
    } cases[] = {
        {"both bars shown before", false, false},
        {"both bars hidden by the user before", true, true},
        {"the toolbar hidden before", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = shown();
        if (c.toolbarHidden)
            form.commands().run(M::Mvth);
        if (c.statusBarHidden)
            form.commands().run(M::Mvsh);
        // Recorded before entering, so the window is checked to keep exactly this geometry both in
        // full screen and after leaving.
        const QRect place = form.geometry();

        form.commands().run(M::Mfull);
        EXPECT_TRUE(form.WindowedFullScreen());
        // The menu bar's hiding is waited for rather than checked at once; `processEvents` then
        // lets the other bars and the layout settle before they are read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.menuBar()->isHidden(); }));
        QApplication::processEvents();
        EXPECT_TRUE(form.Toolbar1().isHidden());
        EXPECT_TRUE(form.StatusBar1().isHidden());
        EXPECT_EQ(caption(form, M::Mpfull), QStringLiteral("Normal screen"));
        // With no bars, the list starts at the client's top and spans the whole surface height.
        EXPECT_EQ(form.File1().y(), 0);
        EXPECT_EQ(form.File1().height(), form.surface().height()) << "the list spans the client height";
        Form12 *tool = tools(form);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_TRUE(tool->windowTitle().trimmed().isEmpty());
        test::expectFixedBorder(*tool, true, true);
        EXPECT_EQ(tool->button(1).toolTip(), QStringLiteral("Normal screen"));
        EXPECT_EQ(tool->button(2).toolTip(), QStringLiteral("Hide\\Show image list"));
        EXPECT_EQ(form.geometry(), place);

        form.commands().run(M::Mpfull);
        EXPECT_FALSE(form.WindowedFullScreen());
        EXPECT_FALSE(tool->isVisible());
        QApplication::processEvents();
        EXPECT_FALSE(form.menuBar()->isHidden());
        EXPECT_FALSE(form.Toolbar1().isHidden());
        EXPECT_FALSE(form.StatusBar1().isHidden());
        EXPECT_EQ(caption(form, M::Mpfull), QStringLiteral("&Full screen"));
        EXPECT_EQ(caption(form, M::Mvth), QStringLiteral("Toolbar hide"));
        EXPECT_EQ(caption(form, M::Mvsh), QStringLiteral("Statusbar hide"));
        // Back in the normal window, the list starts below the toolbar, and its height is the
        // surface height minus the toolbar and the status bar.
        EXPECT_EQ(form.File1().y(), form.Toolbar1().height());
        EXPECT_EQ(form.File1().height(),
                  form.surface().height() - form.Toolbar1().height() - form.StatusBar1().height());
        EXPECT_EQ(form.geometry(), place);
        // Destroys the program so the next case's `shown()` starts from a new main window rather
        // than this one's state.
        program.reset();
    }
}

TEST_F(WindowedFullScreen, F2InEitherWindowThePopupOrClosingTheToolWindowLeaves)
{
    const struct {
        const char *what;
        std::function<void(Form1 &, Form12 &)> leave;
    } cases[] = {
        {"F2 in the main window", [](Form1 &f, Form12 &) { QTest::keyClick(&keyTarget(f), Qt::Key_F2); }},
        {"F2 in the tool window", [](Form1 &, Form12 &t) { QTest::keyClick(&t, Qt::Key_F2); }},
        {"the tool window's first button", [](Form1 &, Form12 &t) { toolButton(t, 1).click(); }},
        {"the popup's item", [](Form1 &f, Form12 &) { f.commands().run(M::Mpfull); }},
        {"the tool window closed", [](Form1 &, Form12 &t) { t.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = shown();
        form.commands().run(M::Mfull);
        ASSERT_NE(tools(form), nullptr);
        // The tool window is looked up before `leave` runs, so closing it inside `leave` still
        // acts on a live window.
        c.leave(form, *tools(form));
        EXPECT_FALSE(form.WindowedFullScreen());
        EXPECT_FALSE(tools(form)->isVisible());
        EXPECT_FALSE(form.Toolbar1().isHidden());
        EXPECT_EQ(caption(form, M::Mpfull), QStringLiteral("&Full screen"));

        // Back in the normal window F2 is View > Full screen again.
        QTest::keyClick(&keyTarget(form), Qt::Key_F2);
        EXPECT_TRUE(form.WindowedFullScreen());
        EXPECT_TRUE(tools(form)->isVisible());
        program.reset();
    }
}

TEST_F(WindowedFullScreen, TheToolWindowsKeysGoToTheMainWindowAndF1OpensTheHelp)
{
    Form1 &form = shown();
    form.commands().run(M::Mfull);
    Form12 &tool = *tools(form);

    // Keys sent to the tool window act as in the main window: Space steps from index 0 to 1,
    // Backspace back to 0, and Pause starts and then stops the slide show.
    QTest::keyClick(&tool, Qt::Key_Space);
    EXPECT_EQ(form.File1().ListIndex(), 1);
    QTest::keyClick(&tool, Qt::Key_Backspace);
    EXPECT_EQ(form.File1().ListIndex(), 0);
    QTest::keyClick(&tool, Qt::Key_Pause);
    EXPECT_TRUE(form.slideShowRunning());
    QTest::keyClick(&tool, Qt::Key_Pause);
    EXPECT_FALSE(form.slideShowRunning());

    // A held Space moves on once.
    QTest::keyPress(&tool, Qt::Key_Space);
    // The last argument of the `QKeyEvent` constructor marks this release as an auto-repeat; with
    // press, repeat and real release, the index must move only once, to 1.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&tool, &repeat);
    QTest::keyRelease(&tool, Qt::Key_Space);
    EXPECT_EQ(form.File1().ListIndex(), 1);

    // F1 in the tool window opens the shared help window and leaves full screen on.
    EXPECT_FALSE(sharedHelpWindow().isVisible());
    QTest::keyClick(&tool, Qt::Key_F1);
    EXPECT_TRUE(sharedHelpWindow().isVisible());
    EXPECT_TRUE(form.WindowedFullScreen());
}

// Whenever the list comes back, its selected entry is in view: after
// stepping on at the full height and leaving, and after a choice made while
// it was hidden.
TEST_F(WindowedFullScreen, TheListComesBackWithItsSelectionInView)
{
    // Three hundred zero-padded names (p000 to p299), so index 222 lies far down a list that
    // cannot show it all at once.
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("p%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
    const QString dir = folderOf(names);
    const struct {
        const char *what;
        std::function<void(Form1 &)> away; // the list goes or grows, and the selection moves
        std::function<void(Form1 &)> back;
        int selected;
    } cases[] = {
        {"stepped on at full height, the tool window closed",
         [](Form1 &f) {
             // Stepping on from 222 to 223 happens while the list is at full height; leaving then
             // shrinks the list by the bars' height, and entry 223 must still be in view.
             f.commands().run(M::Mfull);
             f.MTnext_Click();
         },
         [](Form1 &f) { tools(f)->close(); }, 223},
        {"stepped on at full height, F2",
         [](Form1 &f) {
             f.commands().run(M::Mfull);
             f.MTnext_Click();
         },
         [](Form1 &f) { QTest::keyClick(&keyTarget(f), Qt::Key_F2); }, 223},
        {"chosen while the list was hidden",
         [](Form1 &f) {
             // The list is hidden, p020 is shown while it is hidden, and the list is shown again;
             // it must come back scrolled to entry 20.
             f.Vlist_Click();
             f.showFileKeepingZoom(QStringLiteral("p020.bmp"));
         },
         [](Form1 &f) { f.Vlist_Click(); }, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = startMainWindow();
        program->shared().switches.ControlLessSwitch = 0;
        form.document().setCurrentFolder(dir);
        FileListBox &list = form.File1();
        list.setPath(dir);
        list.setListIndex(222);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        c.away(form);
        c.back(form);
        ASSERT_EQ(list.ListIndex(), c.selected);
        ASSERT_TRUE(list.isVisible());
        // `visualItemRect` is in viewport coordinates, so the entry is in view only if the
        // viewport's own rectangle contains it whole.
        const QRect entry = list.visualItemRect(list.item(c.selected));
        EXPECT_TRUE(list.viewport()->rect().contains(entry))
            << entry.top() << " outside 0.." << list.viewport()->height();
        program.reset();
    }
}

TEST_F(WindowedFullScreen, TheToolWindowsListButtonIsTheMainOne)
{
    Form1 &form = shown();
    CommandSet &commands = form.commands();
    // The list toggle as the main window gives it: the button's state is
    // the list's.
    commands.setHandler(M::Vlist, [&] {
        const bool shown = commands.buttonValue(ToolbarButton::ImageList) == 1;
        form.File1().setVisible(!shown);
        commands.setButtonValue(ToolbarButton::ImageList, shown ? 0 : 1);
    });
    // Enabling the main button must enable the tool window's copy; 615 checks that disabling
    // carries over too.
    commands.setEnabled(ToolbarButton::ImageList, true);
    form.commands().run(M::Mfull);
    // Index 2 is the tool window's list toggle, whose tooltip is checked in the first test.
    QToolButton &mine = toolButton(*tools(form), 2);
    QToolButton &main =
        *qobject_cast<QToolButton *>(form.Toolbar1().widgetForAction(commands.button(ToolbarButton::ImageList)));
    EXPECT_TRUE(mine.isEnabled());
    EXPECT_TRUE(mine.isChecked());

    // Clicks alternate between the two buttons; each click toggles the list, and both buttons'
    // state and the command value must follow whichever button was used.
    const struct {
        const char *what;
        QToolButton &button;
        bool listShown;
    } clicks[] = {
        {"the tool window's button", mine, false},
        {"the main toolbar's button", main, true},
        {"the tool window's button again", mine, false},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.what);
        c.button.click();
        // `isVisibleTo(&form)` reads the list's visibility relative to the form, apart from the
        // form's own visibility.
        EXPECT_EQ(form.File1().isVisibleTo(&form), c.listShown);
        EXPECT_EQ(mine.isChecked(), c.listShown);
        EXPECT_EQ(commands.buttonValue(ToolbarButton::ImageList), c.listShown ? 1 : 0);
    }
    commands.setEnabled(ToolbarButton::ImageList, false);
    EXPECT_FALSE(mine.isEnabled());
}

} // namespace
} // namespace tervolo
