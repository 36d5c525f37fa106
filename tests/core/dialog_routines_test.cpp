/*
 * Checks the dialog routines against scripted prompts and a scratch folder: name validation, the
 * new-folder loop, list tool tips, load-error reporting, the minimum-size hook and the animated
 * opening of modal dialogs. Each expected prompt is queued in order before the call that shows it,
 * and a prompt with no matching entry fails the test. The animated-dialog tests take over the
 * flight's length and clock, step them from a QTimer that runs inside the modal wait of
 * ShowFormAnimated, and put both back afterwards so that later tests see the defaults.
 */
#include "core/dialog_routines.h"
#include "core/min_size_hook.h"
#include "core/shell_routines.h"
#include "platform/forms/animated_rectangle.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"

#include "support/one_colour_window.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tervolo {
namespace {

// Exact text of the file refusal; the folder refusal differs only in the noun, which comes from
// ValidateName's second argument.
const QString InvalidCharacters =
    QStringLiteral("A file name can't contain any of the following characters:\n\\/:*?''<>|");

// ValidateName returns true when it refuses a name and has shown the message, and false when it
// accepts one.
TEST(ValidateName, RefusesTheCharactersAFileNameCannotHold)
{
    test::ScriptedPrompts prompts;
    // Each refused name shows its own message, so one is queued per name inside the loop.
    for (const char *name : {"a:b.jpg", "a\"b", "x/y", "x\\y", "a*b", "a?b", "a<b", "a>b", "a|b"}) {
        prompts.expectMessage(InvalidCharacters, vbCritical, QStringLiteral("Invalid character"));
        EXPECT_TRUE(ValidateName(QString::fromLatin1(name), QStringLiteral("file"))) << name;
    }
    // No message is queued for these, so an accepted name, the empty one included, must show
    // nothing.
    for (const char *name : {"holiday 2024.jpg", "a.b.c", "", "[x]"})
        EXPECT_FALSE(ValidateName(QString::fromLatin1(name), QStringLiteral("file"))) << name;
    prompts.expectMessage(QStringLiteral("A folder name can't contain any of the following characters:\n\\/:*?''<>|"),
                          vbCritical, QStringLiteral("Invalid character"));
    EXPECT_TRUE(ValidateName(QStringLiteral("a|b"), QStringLiteral("folder")));
}

// The fixture supplies the scratch `folder` and the `prompts` script; prompt() builds the text the
// input box is expected to show, ending with the parent path.
class NewFolder : public test::ProgramFixture {
protected:
    QString prompt(const QString &parent) const
    {
        return QStringLiteral("Give a name to the folder you want to create under ") + parent;
    }
};

TEST_F(NewFolder, AsksAgainUntilTheNameIsNewAndValid)
{
    FolderListBox list;
    list.setPath(folder.path());
    QDir().mkdir(folder.filePath(QStringLiteral("taken")));
    test::writeFile(folder.filePath(QStringLiteral("file")), "x");
    const QString title = QStringLiteral("Create new folder");
    // Each input's third argument is the previous answer, so the box reopens holding the rejected
    // text. "file" is a plain file, yet it is refused with the same already-exists message as the
    // folder "taken".
    prompts.expectInput(prompt(folder.path()), title, QString(), QStringLiteral("taken"))
        .expectMessage(
            QStringLiteral("A folder with name you specified already exists. Specify a different folder name."),
            vbCritical, QStringLiteral("Error creating folder"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("taken"), QStringLiteral("file"))
        .expectMessage(
            QStringLiteral("A folder with name you specified already exists. Specify a different folder name."),
            vbCritical, QStringLiteral("Error creating folder"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("file"), QStringLiteral("bad:name"))
        .expectMessage(QStringLiteral("A folder name can't contain any of the following characters:\n\\/:*?''<>|"),
                       vbCritical, QStringLiteral("Invalid character"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("bad:name"), QStringLiteral("Holiday"));
    // One call loops through all four inputs, and only "Holiday" is created; the list then moves
    // into the new folder.
    CreateNewFolder(list);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Holiday"))).isDir());
    EXPECT_EQ(list.Path(), folder.filePath(QStringLiteral("Holiday")));
}

TEST_F(NewFolder, CancelCreatesNothingAndTheNextCallStartsEmpty)
{
    FolderListBox list;
    list.setPath(folder.path());
    // std::nullopt is a cancelled box and QString() an empty answer: both end the call with
    // nothing made, and the second call again starts with an empty default rather than a leftover
    // answer.
    prompts.expectInput(prompt(folder.path()), QStringLiteral("Create new folder"), QString(), std::nullopt)
        .expectInput(prompt(folder.path()), QStringLiteral("Create new folder"), QString(), QString());
    CreateNewFolder(list);
    CreateNewFolder(list);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(NewFolder, AParentThatIsAFileReportsTheFailure)
{
    const QString file = folder.filePath(QStringLiteral("plain"));
    test::writeFile(file, "x");
    FolderListBox list;
    // The list points at a file, so creation under it fails, and the failure is reported with the
    // "Can't create folder" title while the file is left in place.
    list.setPath(file);
    prompts.expectInput(prompt(file), QStringLiteral("Create new folder"), QString(), QStringLiteral("sub"))
        .expectMessage(QStringLiteral("Path not found"), vbCritical, QStringLiteral("Can't create folder"));
    CreateNewFolder(list);
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(ListToolTip, NamesTheEntryUnderThePointer)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        test::writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    FileListBox list;
    list.setPattern(QStringLiteral("*.jpg"));
    list.setPath(dir.path());
    list.resize(120, 200);
    list.show();
    const QRect second = list.visualItemRect(list.item(1));
    // ShowListToolTip takes its point scaled by 15 per pixel, so an entry centre at y = 30 pixels
    // is passed as 450.
    ShowListToolTip(list, second.center().x() * 15.0, second.center().y() * 15.0);
    EXPECT_EQ(list.toolTip(), QStringLiteral("b.jpg"));
    // With three entries in a 200-pixel-high list, y = 190 lies below the last one, and the tip is
    // cleared rather than kept from before.
    ShowListToolTip(list, 10 * 15.0, 190 * 15.0);
    EXPECT_EQ(list.toolTip(), QString()) << "below the last entry";
}

TEST(LoadError, IsReportedOnceAndTheWindowIsGone)
{
    test::ScriptedPrompts prompts;
    prompts
        .expectMessage(QStringLiteral("Out of memory. Close one or more program and try again."), vbCritical,
                       QStringLiteral("Out of memory"))
        .expectMessage(QStringLiteral("Path not found"), vbCritical, QStringLiteral("Error"));
    // Out of memory gets its own text and title, while the path error is reported under the plain
    // "Error" title.
    for (int number : {int(ErrOutOfMemory), int(ErrPathNotFound)}) {
        QPointer<QWidget> window = new QWidget;
        window->show();
        // When the loader throws, loadOrReport reports the error, returns false, hides the window
        // and schedules its deletion.
        EXPECT_FALSE(loadOrReport(*window, [number] { throw RuntimeError(number); }));
        EXPECT_FALSE(window->isVisible());
        // Running the posted deferred deletes carries out that deletion, which is what turns the
        // QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST(MinSizeHook, KeepsTheWindowAtLeastAsLargeAndIsSetOnce)
{
    QWidget window;
    window.setMinimumSize(10, 10);
    // The 360 by 270 minimum applies to the frame, and the widget's own 10 by 10 minimum is kept
    // for when the hook goes.
    SetMinSizeHook(window, 360, 270);
    EXPECT_TRUE(hasMinSizeHook(window));
    window.show();
    window.resize(100, 100);
    EXPECT_GE(window.frameGeometry().width(), 360);
    EXPECT_GE(window.frameGeometry().height(), 270);
    window.resize(360, 270);
    // The expression reduces to the client size being 360 by 270, so a resize to exactly the
    // minimum passes through unchanged.
    EXPECT_EQ(window.frameGeometry().size(), QSize(360, 270) + (window.frameGeometry().size() - window.size()));
    try {
        SetMinSizeHook(window, 1, 1);
        ADD_FAILURE() << "a second hook must fail";
    } catch (const RuntimeError &error) {
        // A second hook on the same window is refused with error number 457, not replaced.
        EXPECT_EQ(error.number(), 457);
    }
    RemoveMinSizeHook(window);
    EXPECT_FALSE(hasMinSizeHook(window));
    EXPECT_EQ(window.minimumSize(), QSize(10, 10));
    RemoveMinSizeHook(window); // a window without a hook is left alone
}

TEST(AnimatedDialogs, OpenModallyWithAndWithoutTheFlight)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    // A flight of 0 opens the dialog at once, and 30 ms runs a real flight; both must end in a
    // modal dialog.
    for (const int flight : {0, 30}) {
        setRectangleAnimationTime(flight);
        QDialog dialog(&owner);
        dialog.resize(200, 100);
        bool wasModal = false;
        // Closes the dialog once it is up, however long the flight took.
        QTimer closer;
        // The closer polls every 5 ms and acts only once the dialog is visible, so it records
        // modality at the moment of showing, whatever the flight's length.
        QObject::connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (!dialog.isVisible())
                return;
            wasModal = QApplication::activeModalWidget() == &dialog;
            dialog.accept();
        });
        closer.start(5);
        ShowFormAnimated(owner, dialog);
        EXPECT_TRUE(wasModal) << flight;
    }
    // Puts the flight length back to 0 so that later tests open dialogs without a flight.
    setRectangleAnimationTime(0);
}

// A window of one colour whose button and shortcut each start a command.
class Owner : public QWidget {
public:
    // Owner's fill colour, distinct from the dialog's, so a screen grab can tell the two apart.
    static inline const QColor Colour{0x12, 0x9a, 0x56};
    int commands = 0;

    explicit Owner(const QRect &at)
    {
        test::fillWithOneColour(*this, at, Colour);
        m_button = new QPushButton(QStringLiteral("Go"), this);
        m_button->setGeometry(10, 10, 80, 30);
        connect(m_button, &QPushButton::clicked, this, [this] { ++commands; });
        auto *shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        addAction(shortcut);
        connect(shortcut, &QAction::triggered, this, [this] { ++commands; });
    }

    // A click on the button and the shortcut, through the window system's
    // road as the user's own: a window that a modal one blocks takes neither.
    void tryBothCommands()
    {
        // Sending through the window handle makes the events take the window system's path, where
        // a modal dialog blocks them; a direct call to the widget would skip that.
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, m_button->geometry().center());
        QTest::keyClick(windowHandle(), Qt::Key_T, Qt::ControlModifier);
    }

private:
    QPushButton *m_button;
};

class ColouredDialog : public QDialog {
public:
    // Every pixel of this colour in a grab of the dialog's place counts as the dialog on the
    // screen.
    static inline const QColor Colour{0xc8, 0x32, 0x64};
    int shows = 0;
    int ends = 0;

    explicit ColouredDialog(QWidget *owner) : QDialog(owner)
    {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Colour);
        setPalette(colours);
        setAutoFillBackground(true);
        resize(200, 100);
        // finished is counted once per ending, so `ends` shows whether the dialog ended exactly
        // once.
        connect(this, &QDialog::finished, this, [this] { ++ends; });
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        QDialog::showEvent(event);
    }
};

// Only under xcb is there a real screen to grab, and the pixel checks are skipped elsewhere.
bool onDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// How many of the pixels the screen shows where the dialog goes are the dialog's.
int dialogPixelsOnScreen(const QDialog &dialog)
{
    const QRect at = dialog.frameGeometry();
    // Window 0 grabs the whole screen, cut to the dialog's frame rectangle, so whatever covers
    // that area is seen.
    const QImage seen = dialog.screen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
    int pixels = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            pixels += seen.pixelColor(x, y) == ColouredDialog::Colour;
    return pixels;
}

// Whether the screen shows the flying rectangle's caption band at `at`.
bool captionBandShows(const QWidget &on, const QRect &at)
{
    // Samples one pixel three rows below the rectangle's top at its centre and compares it with
    // the palette's highlight colour.
    const QImage seen = on.screen()->grabWindow(0, at.center().x(), at.top() + 3, 1, 1).toImage();
    return !seen.isNull() && seen.pixelColor(0, 0) == QApplication::palette().color(QPalette::Highlight);
}

// A mapped window shows without a compositing manager whatever its opacity:
// the dialog that the rectangle flies to is neither shown nor on the screen
// until the rectangle lands, and its owner takes no command meanwhile. Once
// landed, the dialog is up and modal and its result is the one it closed
// with. The test owns the flight's clock and holds the rectangle halfway
// until the screen shows it there; on the offscreen platform, Qt's own
// visibility is the screen's.
TEST(AnimatedDialogs, StayOffTheScreenUntilTheRectangleLands)
{
    // The flight reads `now` as its time, so the rectangle moves only when the timer below sets
    // it.
    qint64 now = 0;
    setRectangleFlightClock([&now] { return now; });
    setRectangleAnimationTime(220);
    Owner owner(QRect(60, 40, 520, 380));
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    owner.tryBothCommands();
    ASSERT_EQ(owner.commands, 2) << "the owner takes both commands while no dialog is open";
    owner.commands = 0;

    ColouredDialog dialog(&owner);
    enum class Stage { Halfway, Landing, Closed } stage = Stage::Halfway;
    int looks = 0;
    int shownHalfway = 0;
    int pixelsHalfway = 0;
    int commandsHalfway = -1;
    bool modalOnceLanded = false;
    QTimer steps;
    steps.setInterval(5);
    QObject::connect(&steps, &QTimer::timeout, &dialog, [&] {
        // Bounds a test that went wrong, so that it ends instead of hanging.
        if (++looks > 4000) {
            ADD_FAILURE() << "stuck at stage " << int(stage);
            // Jumps the clock to the end so that the flight can finish and the queued reject can
            // end the modal wait.
            now = rectangleAnimationTime();
            steps.stop();
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
            return;
        }
        if (stage == Stage::Halfway) {
            // With 220 ms, `now` is 110, so the rectangle is held halfway for as long as this
            // stage lasts.
            now = rectangleAnimationTime() / 2;
            shownHalfway += dialog.isVisible();
            if (onDisplay())
                pixelsHalfway += dialogPixelsOnScreen(dialog);
            // The commands are tried once only, on the first look, so later looks do not add to
            // the count.
            if (commandsHalfway < 0) {
                owner.tryBothCommands();
                commandsHalfway = owner.commands;
            }
            const QRect halfway =
                flyingFramePlace(owner.frameGeometry(), dialog.frameGeometry(), now, rectangleAnimationTime());
            // On a display the test waits until the band is really drawn halfway; until then this
            // stage repeats.
            if (onDisplay() && !captionBandShows(owner, halfway))
                return;
            // Setting the clock to the full length lets the rectangle land on the flight's next
            // step.
            now = rectangleAnimationTime();
            stage = Stage::Landing;
        } else if (stage == Stage::Landing) {
            // Landing is waited for until the dialog is both visible and, on a display, actually
            // painted.
            if (!dialog.isVisible() || (onDisplay() && dialogPixelsOnScreen(dialog) == 0))
                return;
            modalOnceLanded = QApplication::activeModalWidget() == &dialog;
            stage = Stage::Closed;
            steps.stop();
            // done(42) sets the result that the test reads back once ShowFormAnimated returns.
            dialog.done(42);
        }
    });
    steps.start();
    ShowFormAnimated(owner, dialog);
    // An empty clock goes back to the flight's own timing.
    setRectangleFlightClock({});

    EXPECT_EQ(stage, Stage::Closed);
    EXPECT_EQ(shownHalfway, 0) << "the dialog was shown while the rectangle flew";
    EXPECT_EQ(pixelsHalfway, 0) << "the dialog was on the screen while the rectangle flew";
    EXPECT_EQ(commandsHalfway, 0) << "the owner took a command while the rectangle flew";
    EXPECT_TRUE(modalOnceLanded);
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_EQ(dialog.result(), 42);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(owner.commands, 0) << "the owner took a command after all";
}

// A dialog whose own reject refuses while it is busy, as a copy that runs.
class BusyDialog : public ColouredDialog {
public:
    using ColouredDialog::ColouredDialog;
    bool busy = false;
    void reject() override
    {
        if (!busy)
            QDialog::reject();
    }
};

// What closes or ends the dialog while the rectangle flies to it acts as on
// a dialog on the screen: a close rejects it unless its reject refuses, and
// a dialog that ended or went away is not shown when the rectangle lands.
TEST(AnimatedDialogs, WhatEndsTheDialogInFlightEndsItAsIfShown)
{
    // Returns close()'s own result, which is false when BusyDialog's reject refuses.
    const auto close = [](QPointer<BusyDialog> &d) { return d->close(); };
    const struct {
        const char *what;
        bool busy;
        // What happens in flight; false where a close is refused.
        std::function<bool(QPointer<BusyDialog> &)> inFlight;
        bool goesThrough;
        int shows;
        int result;
    } cases[] = {
        // A dialog that is deleted has neither.
        {"closed", false, close, true, 0, QDialog::Rejected},
        {"ended", false, [](QPointer<BusyDialog> &d) { return d->done(3), true; }, true, 0, 3},
        {"closed while busy", true, close, false, 1, 5},
        {"deleted", false, [](QPointer<BusyDialog> &d) { return delete d.data(), true; }, true, 0, 0},
        {"left alone", false, [](QPointer<BusyDialog> &) { return true; }, true, 1, 5},
        {"closed with every window", false, [](QPointer<BusyDialog> &) { return UnloadAllWindows(nullptr), true; },
         true, 0, QDialog::Rejected},
    };
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    // The same owner serves every case, and it is shown again each time because closing every
    // window can hide it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        owner.show();
        qint64 now = 0;
        setRectangleFlightClock([&now] { return now; });
        setRectangleAnimationTime(220);
        QPointer<BusyDialog> dialog = new BusyDialog(&owner);
        dialog->busy = c.busy;
        bool acted = false;
        bool wentThrough = false;
        int looks = 0;
        QTimer steps;
        steps.setInterval(5);
        // The timer's context is the owner, not the dialog, so it keeps running after the
        // "deleted" case destroys the dialog.
        QObject::connect(&steps, &QTimer::timeout, &owner, [&] {
            // Ends a wait that would never end, so that the test fails instead of hanging.
            if (++looks > 4000) {
                ADD_FAILURE() << "the call never returned";
                steps.stop();
                QCoreApplication::exit(1);
                return;
            }
            if (!acted) {
                acted = true;
                // Acting on the first tick places the action inside the flight, before the
                // rectangle can land.
                wentThrough = c.inFlight(dialog);
                // After the action the clock jumps to the end, so the rectangle lands on the next
                // step.
                now = rectangleAnimationTime();
            } else if (dialog && dialog->isVisible()) {
                // A dialog shown on landing is freed from busy and ended with 5, which is the
                // expected result for the "left alone" and "closed while busy" cases.
                dialog->busy = false;
                dialog->done(5);
            }
        });
        steps.start();
        ShowFormAnimated(owner, *dialog);
        steps.stop();
        setRectangleFlightClock({});
        EXPECT_TRUE(acted);
        EXPECT_EQ(wentThrough, c.goesThrough);
        // A deleted dialog leaves the QPointer null, so its shows and result are not checked; any
        // other dialog is deleted here so that each case starts with a new one.
        if (dialog) {
            EXPECT_EQ(dialog->shows, c.shows) << "shown where it was to stay unshown";
            EXPECT_EQ(dialog->ends, 1);
            EXPECT_EQ(dialog->result(), c.result);
            delete dialog.data();
        }
    }
}

} // namespace
} // namespace tervolo
