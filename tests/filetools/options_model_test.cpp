/*
 * Checks how OptionsModel turns stored OptionsSettings into box, list and slider values, and how
 * accept writes them back together with the desktop shortcut. Each test builds settings with
 * settingsOf and constructs a model from them and a shortcut. It then changes public fields as a
 * user would, calls accept, and reads the settings and files back. ScriptedPrompts stands in for
 * the color and message prompts, so each expected prompt is scripted before the call that raises
 * it. The last two tests show that accept reports a failed shortcut creation and carries on, while
 * a failed deletion stops it part way.
 */
#include "filetools/options_model.h"

#include "libs/runtime/numbers.h"
#include "platform/forms/form_timer.h"
#include "platform/shell/desktop_shortcut.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// The program path handed to accept; it holds a blank, and otherCase below differs from it only in
// letter case.
const QString tervix = QStringLiteral("/opt/Tervolo 6/tervix");

// Fills the four switches and the interval as given, while backColor is always 0x123456, so tests
// can see the color pass through unchanged until one is chosen.
OptionsSettings settingsOf(qint16 startup, qint16 controlLess, qint16 animateGif, qint16 aniMode, int intervalMs)
{
    OptionsSettings settings;
    settings.switches.StartupSwitch = startup;
    settings.switches.ControlLessSwitch = controlLess;
    settings.switches.AnimateGifSwitch = animateGif;
    settings.switches.AniMode = aniMode;
    settings.slideIntervalMs = intervalMs;
    settings.backColor = 0x123456;
    return settings;
}

TEST(OptionsModel, LoadShowsTheRunningSettings)
{
    struct Case {
        OptionsSettings settings;
        bool startupScreen, controlLess, animatedGif;
        int transition;
        int slider;
        const char *label;
    };
    // Traced from the cases: only a StartupSwitch of 1 unticks the startup box, and only 1 ticks
    // the other two boxes. An AniMode of 7 or -1 shows as 5. The slider is the interval in whole
    // seconds, with halves going to the even second (1500 ms gives 2, and 2500 ms also gives 2),
    // and 65535 ms stops at 10.
    const QList<Case> cases{
        {settingsOf(1, 1, 1, 7, 1499), false, true, true, 5, 1, " 1 Second(s)"},
        {settingsOf(0, 2, 0, -1, 1500), true, false, false, 5, 2, " 2 Second(s)"},
        {settingsOf(2, 0, 2, 3, 2500), true, false, false, 3, 2, " 2 Second(s)"},
        {settingsOf(0, 0, 1, 0, 1000), true, false, true, 0, 1, " 1 Second(s)"},
        {settingsOf(0, 0, 1, 4, 499), true, false, true, 4, 0, " 0 Second(s)"},
        {settingsOf(0, 0, 1, 5, 65535), true, false, true, 5, 10, " 10 Second(s)"},
    };
    // No shortcut file is set up here, and the shortcut box is expected unticked in every case.
    const DesktopFolderShortcut shortcut;
    for (const Case &c : cases) {
        const OptionsModel model(c.settings, shortcut);
        // The cases carry no name, so the interval and AniMode label each failure.
        const std::string name =
            std::to_string(c.settings.slideIntervalMs) + " ms, AniMode " + std::to_string(c.settings.switches.AniMode);
        EXPECT_EQ(model.startupScreen, c.startupScreen) << name;
        EXPECT_EQ(model.controlLessFullScreen, c.controlLess) << name;
        EXPECT_EQ(model.animatedGif, c.animatedGif) << name;
        EXPECT_EQ(model.transition, c.transition) << name;
        EXPECT_EQ(model.slider, c.slider) << name;
        EXPECT_EQ(model.sliderLabel(), QString::fromLatin1(c.label)) << name;
        EXPECT_EQ(model.chosenBackColor, 0x123456u);
        EXPECT_FALSE(model.desktopShortcut);
    }
}

TEST(OptionsModel, OkAppliesEverySetting)
{
    test::ScriptedPrompts prompts;
    DesktopFolderShortcut shortcut;
    OptionsSettings settings = settingsOf(1, 0, 0, 7, 1000);
    OptionsModel model(settings, shortcut);
    // Startup is stored inverted: ticking the box here gives a StartupSwitch of 0 below, and
    // unticking it gives 1.
    model.startupScreen = true;
    model.controlLessFullScreen = true;
    model.animatedGif = true;
    model.slider = 7;

    // A cancelled color prompt makes chooseBackColor return false and leaves chosenBackColor as
    // loaded.
    prompts.expectColor(std::nullopt);
    EXPECT_FALSE(model.chooseBackColor());
    EXPECT_EQ(model.chosenBackColor, 0x123456u);
    // The chosen color reaches the settings only when accept runs.
    prompts.expectColor(QColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(model.chooseBackColor());

    ASSERT_TRUE(model.accept(settings, shortcut, tervix));
    EXPECT_EQ(settings.switches.StartupSwitch, 0);
    EXPECT_EQ(settings.switches.ControlLessSwitch, 1);
    EXPECT_EQ(settings.switches.AnimateGifSwitch, 1);
    EXPECT_EQ(settings.switches.AniMode, 5); // the 7 of a hand-edited profile shows and stays as Box out
    // The slider counts seconds, so 7 becomes 7000 ms.
    EXPECT_EQ(settings.slideIntervalMs, 7000);
    // Red 0x10 lands in the lowest byte and blue 0x30 in the highest, giving 0x302010.
    EXPECT_EQ(settings.backColor, 0x302010u);

    model.startupScreen = false;
    model.controlLessFullScreen = false;
    model.animatedGif = false;
    // An in-range transition is stored as is in AniMode.
    model.transition = 2;
    model.slider = 0;
    ASSERT_TRUE(model.accept(settings, shortcut, tervix));
    EXPECT_EQ(settings.switches.StartupSwitch, 1);
    EXPECT_EQ(settings.switches.ControlLessSwitch, 0);
    EXPECT_EQ(settings.switches.AnimateGifSwitch, 0);
    EXPECT_EQ(settings.switches.AniMode, 2);
    // Slider 0 stops the slide show's ticks rather than making them spin.
    FormTimer slideTimer(nullptr, 1000, true);
    ASSERT_TRUE(slideTimer.isTicking());
    // Fed the interval that slider 0 left in the settings.
    slideTimer.setInterval(settings.slideIntervalMs);
    EXPECT_FALSE(slideTimer.isTicking());
}

TEST(OptionsModel, TheShortcutBoxCreatesReplacesKeepsOrDeletesOnlyTheProgramsOwn)
{
    // The file accept is expected to write for tervix; the stale and otherCase variants differ
    // from it only in the program path.
    const QByteArray ours = shortcutEntry(tervix, QStringLiteral("tervolo"));
    const QByteArray stale = shortcutEntry(QStringLiteral("/opt/Tervolo 5/tervix"), QStringLiteral("tervolo"));
    // Taken as ours despite the letter case: the box loads ticked and accept rewrites the file as
    // ours.
    const QByteArray otherCase = shortcutEntry(QStringLiteral("/opt/tervolo 6/tervix"), QStringLiteral("tervolo"));
    // The user's own launchers of that name: one for another program, one
    // for this program with a picture of their own.
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other %f\n";
    // Although it runs this program, it is not taken as ours: the box loads unticked and accept
    // leaves the file untouched, putting a new shortcut beside it when ticked.
    const QByteArray usersOwn = "[Desktop Entry]\nType=Application\nName=Tervolo (my holiday photos)\n"
                                "Exec=\"/opt/Tervolo 6/tervix\" /home/me/Holidays/first.jpg\n";
    struct Case {
        const char *name;
        std::optional<QByteArray> before; // Tervolo.desktop
        bool shown;                       // the box as the dialog opens
        bool ticked;
        std::optional<QByteArray> after; // Tervolo.desktop; nullopt: none
        bool second;                     // our new shortcut as "Tervolo (2).desktop"
    };
    // When Tervolo.desktop belongs to someone else, ticking writes ours as the second file and
    // unticking deletes nothing; a file taken as ours is replaced when ticked and deleted when
    // unticked.
    const QList<Case> cases{
        {"absent, ticked", std::nullopt, false, true, ours, false},
        {"ours, ticked", ours, true, true, ours, false},
        {"ours for an older program, ticked", stale, true, true, ours, false},
        {"ours in other letter case, ticked", otherCase, true, true, ours, false},
        {"ours, unticked", ours, true, false, std::nullopt, false},
        {"absent, unticked", std::nullopt, false, false, std::nullopt, false},
        {"foreign, ticked", foreign, false, true, foreign, true},
        {"foreign, unticked", foreign, false, false, foreign, false},
        {"the user's, ticked", usersOwn, false, true, usersOwn, true},
        {"the user's, unticked", usersOwn, false, false, usersOwn, false},
    };
    DesktopFolderShortcut shortcut;
    const QString first = desktopFolder() + QStringLiteral("/Tervolo.desktop");
    const QString second = desktopFolder() + QStringLiteral("/Tervolo (2).desktop");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are cleared before each case, so one case's result cannot become the next
        // case's starting file.
        QFile::remove(first);
        QFile::remove(second);
        if (c.before)
            test::writeFile(first, *c.before);
        OptionsSettings settings;
        // The box value is read from the files at construction, so they must be in place before
        // this line.
        OptionsModel model(settings, shortcut);
        EXPECT_EQ(model.desktopShortcut, c.shown);
        model.desktopShortcut = c.ticked;
        // accept reports success in every case, including those that keep a foreign file.
        EXPECT_TRUE(model.accept(settings, shortcut, tervix));
        ASSERT_EQ(QFileInfo::exists(first), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(test::readFile(first), *c.after);
        }
        ASSERT_EQ(QFileInfo::exists(second), c.second);
        if (c.second) {
            EXPECT_EQ(test::readFile(second), ours);
        }
    }
}

TEST(OptionsModel, AShortcutThatCannotBeWrittenIsReportedAndOkGoesOn)
{
    test::ScriptedPrompts prompts;
    // A desktop "folder" that is a file.
    test::writeFile(qEnvironmentVariable("HOME") + QStringLiteral("/Desktop"), "not a folder");
    // Built after the desktop folder's place is taken by a file, so creating the shortcut fails.
    DesktopFolderShortcut shortcut;
    OptionsSettings settings;
    OptionsModel model(settings, shortcut);
    model.desktopShortcut = true;
    model.slider = 3;
    // A failed creation is shown as a critical message with its own title.
    prompts.expectMessage(QStringLiteral("Can't create shortcut"), vbCritical,
                          QStringLiteral("Error on creating shortcut"));
    // Unlike a failed deletion, a failed creation still lets accept finish: it returns true, and
    // the slider's 3 s is stored as 3000 ms.
    EXPECT_TRUE(model.accept(settings, shortcut, tervix));
    EXPECT_EQ(settings.slideIntervalMs, 3000);
}

// A shortcut that is there but cannot be deleted.
class StuckShortcut : public DesktopShortcut {
public:
    // Holds the path of a real file, so the shortcut counts as present.
    explicit StuckShortcut(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }
    // Points at another program, yet the model still loads the box ticked for it, as asserted
    // below.
    QString target() const override { return QStringLiteral("/usr/bin/other"); }
    ShortcutResult create(const QString &) override { return {true, {}}; }
    // Every deletion fails, and its text is the cause the user is shown.
    ShortcutResult remove() override { return {false, QStringLiteral("Permission denied")}; }

private:
    QString m_path;
};

TEST(OptionsModel, AShortcutThatCannotBeDeletedEndsOkWithItsCause)
{
    test::ScriptedPrompts prompts;
    const QString path = qEnvironmentVariable("HOME") + QStringLiteral("/Desktop/Tervolo.desktop");
    test::writeFile(path, "[Desktop Entry]\n");
    StuckShortcut shortcut(path);
    OptionsSettings settings = settingsOf(0, 0, 0, 0, 1000);
    OptionsModel model(settings, shortcut);
    // Ticked because the file at path exists.
    ASSERT_TRUE(model.desktopShortcut);
    model.desktopShortcut = false;
    model.animatedGif = true;
    model.transition = 3;
    model.slider = 9;
    // The cause returned by remove() is shown as is, titled with the application title.
    prompts.expectMessage(QStringLiteral("Permission denied"), vbOKOnly, applicationTitle());
    // accept returns false once the deletion fails.
    EXPECT_FALSE(model.accept(settings, shortcut, tervix));
    // What came before the shortcut is applied, what comes after it is not.
    EXPECT_EQ(settings.switches.AnimateGifSwitch, 1);
    EXPECT_EQ(settings.switches.AniMode, 0);
    EXPECT_EQ(settings.slideIntervalMs, 1000);
}

} // namespace
} // namespace tervolo
