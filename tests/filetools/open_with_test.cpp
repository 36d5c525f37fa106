/*
 * Tests Open with and Edit: confirmOpenWith's checks and messages, how openWithCommand builds an
 * argument list, the Form14 dialog that lists installed desktop applications, and the program
 * registered as a type's Edit command. Programs are started as recording programs so a test can
 * read the exact arguments they received. The dialog is driven either modally, through the Open
 * with menu command and whenModal, or built directly and filled with load. Terminal applications
 * are checked with a fake x-terminal-emulator put first on PATH.
 */
#include "filetools/association_rows.h"
#include "filetools/open_with_command.h"
#include "filetools/open_with_dialog.h"
#include "filetools/shell_commands.h"

#include "libs/settings/folders.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/desktop_entry.h"
#include "support/fixed_border.h"
#include "support/test_environment.h"
#include "viewer/main_window.h"

#include "classes_root.h"
#include "shell_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Shows a picture in the main window; its path is available as shown.
class OpenWith : public test::ShownPicture {};

TEST_F(OpenWith, WrongInputIsRefusedAndTheDialogStays)
{
    const QString picture = folder.filePath(QStringLiteral("a.bmp"));
    test::writeFile(picture, "BM");
    // Never written, so it stands for a picture that has disappeared.
    const QString gone = folder.filePath(QStringLiteral("gone.bmp"));
    // A real program that records its arguments, used where a program must exist.
    test::RecordingProgram recorder;
    struct Case {
        OpenWithMode mode;
        QString program;
        QString picture;
        QString message;
        int style;
        QString title;
    };
    // An empty program box, a program that cannot start, a missing picture and a missing editor
    // each give their own message, style and title.
    const QList<Case> cases{
        {OpenWithMode::Open, {}, picture, QStringLiteral("Type the path of the program"), vbExclamation, "Stop"},
        {OpenWithMode::EditWith, {}, {}, QStringLiteral("Type the path of the program"), vbExclamation, "Stop"},
        {OpenWithMode::Open, QStringLiteral("/no/such/program"), picture,
         QStringLiteral("Unable to start the application"), vbOKOnly, "Error opening application"},
        {OpenWithMode::Open, recorder.path(), gone, gone + QStringLiteral(" is not a valid file"), vbExclamation,
         applicationTitle()},
        {OpenWithMode::EditWith,
         QStringLiteral("/no/such/editor"),
         {},
         QStringLiteral("/no/such/editor is not a valid file"),
         vbCritical,
         "Stop"},
    };
    for (const Case &c : cases) {
        prompts.expectMessage(c.message, c.style, c.title);
        // Every refusal returns false, which keeps the dialog open.
        EXPECT_FALSE(confirmOpenWith(c.mode, c.program, c.picture, nullptr)) << c.message.toStdString();
        EXPECT_EQ(prompts.pending(), 0u);
    }
    // Edit with needs no picture, so an existing program with an empty picture is accepted.
    EXPECT_TRUE(confirmOpenWith(OpenWithMode::EditWith, recorder.path(), {}, nullptr));
}

TEST_F(OpenWith, ThePictureReachesTheProgramAsOneArgument)
{
    // Its Exec has an option and a %f field for the picture.
    DesktopApplication listed;
    listed.exec = QStringLiteral("/bin/echo --new-window %f");
    // The space in this path checks that the picture stays a single argument.
    const QString picture = QStringLiteral("/p/my picture.bmp");
    // The listed application's own command line while its program is in the
    // box; whatever the user typed instead gets the picture alone.
    EXPECT_EQ(openWithCommand(QStringLiteral("/bin/echo"), picture, &listed),
              QStringList({"/bin/echo", "--new-window", picture}));
    // A program that differs from the listed one ignores the listed command line.
    EXPECT_EQ(openWithCommand(QStringLiteral("/bin/cat"), picture, &listed), QStringList({"/bin/cat", picture}));

    test::RecordingProgram recorder;
    test::writeFile(folder.filePath(QStringLiteral("a b.bmp")), "BM");
    // Starts the recorder for real on a file whose name contains a space.
    EXPECT_TRUE(
        confirmOpenWith(OpenWithMode::Open, recorder.path(), folder.filePath(QStringLiteral("a b.bmp")), nullptr));
    // The recorder got the whole path as one argument, not split at the space.
    EXPECT_EQ(recorder.arguments(), QStringList({folder.filePath(QStringLiteral("a b.bmp"))}));
}

TEST_F(OpenWith, TheDialogListsTheApplicationsAndStartsThePickedOne)
{
    // The recorder's path is quoted in Exec and gets a 16 pixel icon; the second entry has none.
    test::RecordingProgram recorder;
    test::installApplication(QStringLiteral("recorder.desktop"), QStringLiteral("Recorder"),
                             quoteExecArgument(recorder.path()) + QStringLiteral(" --view %f"),
                             test::dataPath(QStringLiteral("../../resources/artwork/app/tervolo-16.png")));
    test::installApplication(QStringLiteral("another.desktop"), QStringLiteral("Another"), QStringLiteral("/bin/true"));
    // The main window must show the picture before the command can pass it on.
    Form1 &form = showPicture();
    XdgApplications applications;

    QStringList names;
    bool iconsShown = false;
    // Runs inside Form14's own loop, which Oother_Click starts with exec.
    test::whenModal<Form14>([&](Form14 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open with"));
        EXPECT_EQ(dialog.mode(), OpenWithMode::Open);
        QListWidget &list = *dialog.ListView1();
        for (int i = 0; i < list.count(); ++i)
            names.append(list.item(i)->text());
        // Row 1 is Recorder after sorting by name, and its icon must produce a pixmap.
        iconsShown = !list.item(1)->icon().pixmap(16).isNull();
        list.setCurrentRow(1);
        dialog.ListView1_ItemClick(list.item(1));
        // Clicking the row puts the program's unquoted path in the box.
        EXPECT_EQ(dialog.Text1()->text(), recorder.path());
        // Starting the program also closes the dialog, so Oother_Click returns.
        dialog.Command1()->click();
    });
    Oother_Click(form, applications);

    EXPECT_EQ(names, QStringList({"Another", "Recorder"}));
    EXPECT_TRUE(iconsShown);
    // The listed Exec was used: its option, then %f replaced by the shown picture.
    EXPECT_EQ(recorder.arguments(), QStringList({"--view", shown}));
}

TEST_F(OpenWith, TheDialogRefusesWhatCannotStartAndBrowseFillsTheBox)
{
    test::installApplication(QStringLiteral("none.desktop"), QStringLiteral("None"), QStringLiteral("/bin/true"));
    XdgApplications applications;
    // Built directly, not through the menu, so the test can click while the dialog stays open.
    Form14 dialog(applications, OpenWithMode::Open);
    // The dialog asks for the shown picture through this callback at the moment it starts a
    // program.
    dialog.setShownFile([this] { return shown; });
    dialog.load();
    showPicture();
    dialog.show();
    // The dialog is expected to have a fixed border, checked by expectFixedBorder.
    test::expectFixedBorder(dialog, true);

    // An empty box gives the first message; the second click, with a program that does not exist,
    // gives the start error.
    prompts.expectMessage(QStringLiteral("Type the path of the program"), vbExclamation, QStringLiteral("Stop"));
    dialog.Command1()->click();
    dialog.Text1()->setText(QStringLiteral("/usr/bin/no such viewer"));
    prompts.expectMessage(QStringLiteral("Unable to start the application"), vbOKOnly,
                          QStringLiteral("Error opening application"));
    dialog.Command1()->click();
    // After both refusals the dialog is still open, so the user can correct the box.
    EXPECT_TRUE(dialog.isVisible());

    // The file chooser is answered as cancelled, which must leave the box as it was.
    prompts.expectOpenFile({false, {}, 1});
    dialog.Command3_Click();
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("/usr/bin/no such viewer"));
    ASSERT_FALSE(prompts.calls().empty());
    // The chooser's title and its filter, written in the "description|pattern" form.
    EXPECT_EQ(prompts.calls().back().file.title, QStringLiteral("Open with.."));
    EXPECT_EQ(prompts.calls().back().file.filter, QStringLiteral("Program(*.exe)|*.exe"));

    // An accepted choice replaces the box with the chosen program.
    prompts.expectOpenFile({true, QStringLiteral("/bin/true"), 1});
    dialog.Command3_Click();
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("/bin/true"));
}

TEST(OpenWithLabels, RepeatedNamesShowTheProgramOrElseTheId)
{
    // Builds an entry from id, name and Exec alone.
    const auto app = [](const char *id, const char *name, const char *exec) {
        DesktopApplication application;
        application.id = QString::fromLatin1(id);
        application.name = QString::fromLatin1(name);
        application.exec = QString::fromLatin1(exec);
        return application;
    };
    // Unique names stay as they are; names repeated without regard to case get the program's base
    // name from Exec, without path or quotes; when that program also repeats, the id without
    // .desktop is used instead.
    const struct {
        const char *name;
        QList<DesktopApplication> applications;
        QStringList labels;
    } cases[] = {
        {"unique", {app("a.desktop", "Paint", "paint %f"), app("b.desktop", "Viewer", "eog %U")}, {"Paint", "Viewer"}},
        {"repeated",
         {app("a.desktop", "Image Viewer", "/usr/bin/eog %U"), app("b.desktop", "image viewer", "\"ristretto\" %f"),
          app("c.desktop", "Paint", "paint")},
         {"Image Viewer (eog)", "image viewer (ristretto)", "Paint"}},
        {"same program too",
         {app("org.a.Viewer.desktop", "Viewer", "flatpak run org.a.Viewer"),
          app("org.b.Viewer.desktop", "Viewer", "flatpak run org.b.Viewer"), app("c.desktop", "Viewer", "eog")},
         {"Viewer (org.a.Viewer)", "Viewer (org.b.Viewer)", "Viewer (eog)"}},
    };
    // Each case is named in the failure message, so a broken case can be identified.
    for (const auto &c : cases)
        EXPECT_EQ(applicationLabels(c.applications), c.labels) << c.name;
}

TEST_F(OpenWith, ATerminalProgramStartsInATerminalAndIsLeftOutWithoutOne)
{
    // Stands in for the terminal, linked as x-terminal-emulator in a folder of its own.
    test::RecordingProgram terminal;
    QTemporaryDir path;
    ASSERT_TRUE(QFile::link(terminal.path(), path.filePath(QStringLiteral("x-terminal-emulator"))));
    // Puts PATH back when the test ends, even after a failed ASSERT.
    const struct PathGuard {
        QByteArray old = qgetenv("PATH");
        ~PathGuard() { qputenv("PATH", old); }
    } pathGuard;
    // The recorder's shell needs the system's tools; ours comes first.
    qputenv("PATH", QFile::encodeName(path.path()) + ":/usr/bin:/bin");
    // Two entries with the same name, told apart by their programs true and false.
    test::installApplication(QStringLiteral("a-viewer.desktop"), QStringLiteral("Image Viewer"),
                             QStringLiteral("/bin/true %f"));
    test::installApplication(QStringLiteral("b-viewer.desktop"), QStringLiteral("Image Viewer"),
                             QStringLiteral("/bin/false %f"));
    // Written by hand because it needs Terminal=true, which makes the application run in a
    // terminal.
    test::writeFile(dataHome() + QStringLiteral("/applications/vim.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Vim\nExec=/bin/cat %F\nTerminal=true\n");
    showPicture();
    XdgApplications applications;
    const auto labels = [](const Form14 &dialog) {
        QStringList texts;
        for (int i = 0; i < dialog.ListView1()->count(); ++i)
            texts.append(dialog.ListView1()->item(i)->text());
        return texts;
    };

    Form14 dialog(applications, OpenWithMode::Open);
    dialog.setShownFile([this] { return shown; });
    dialog.load();
    // Vim is listed only because a terminal is on PATH.
    ASSERT_EQ(labels(dialog), QStringList({"Image Viewer (true)", "Image Viewer (false)", "Vim"}));
    QListWidget &list = *dialog.ListView1();
    list.setCurrentRow(2);
    dialog.ListView1_ItemClick(list.item(2));
    // The box shows the program alone, without %F or the terminal.
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("/bin/cat"));
    dialog.Command1()->click();
    // The terminal receives -e, the program and the picture, which shows that the start went
    // through the terminal.
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/cat", shown}));

    // Chosen as a type's Edit program, it is stored with the terminal in front.
    Form14 editWith(applications, OpenWithMode::EditWith);
    // Edit with mode passes on the chosen program and the terminal prefix through
    // editProgramChosen instead of starting it.
    editWith.load();
    QStringList stored;
    QObject::connect(&editWith, &Form14::editProgramChosen, [&](const QString &program, const QStringList &prefix) {
        AssociationRowState row;
        setEditProgram(row, program, prefix);
        // Mirrors what storing an association row does, then expands the stored command for the
        // shown picture.
        stored = registeredCommandFor(row.editCommand, shown);
    });
    editWith.ListView1()->setCurrentRow(2);
    editWith.ListView1_ItemClick(editWith.ListView1()->item(2));
    editWith.Command1()->click();
    // The stored command holds the terminal's full path as found on PATH.
    EXPECT_EQ(stored, QStringList({path.filePath(QStringLiteral("x-terminal-emulator")), "-e", "/bin/cat", shown}));

    // PATH now names a folder that does not exist, so no terminal can be found.
    qputenv("PATH", QFile::encodeName(QDir(path.path()).filePath(QStringLiteral("nothing"))));
    Form14 withoutTerminal(applications, OpenWithMode::Open);
    withoutTerminal.load();
    // Without a terminal the Terminal=true entry is left out of the list.
    EXPECT_EQ(labels(withoutTerminal), QStringList({"Image Viewer (true)", "Image Viewer (false)"}));
}

TEST_F(OpenWith, EditStartsTheRegisteredEditProgram)
{
    test::RecordingProgram recorder;
    // Nothing is expected from the prompts on the first Edit.
    Form1 &form = showPicture();
    // Nothing registered: nothing starts and nothing is said.
    MSedit_Click(form);

    // Registers BMP's class and an Edit command with a quoted program and a quoted %1 for the
    // picture.
    test::setClassesDefault(QStringLiteral(".bmp"), QStringLiteral("Qorvel_BMP"));
    test::setClassesDefault(QStringLiteral("Qorvel_BMP\\shell\\Edit\\command"),
                            QLatin1Char('"') + recorder.path() + QStringLiteral("\" /edit \"%1\""));
    // The quotes are removed and %1 becomes the picture path, as one argument.
    EXPECT_EQ(registeredEditCommand(QStringLiteral("BMP"), shown), QStringList({recorder.path(), "/edit", shown}));
    MSedit_Click(form);
    EXPECT_EQ(recorder.arguments(), QStringList({"/edit", shown}));

    // With the picture gone, Edit refuses before starting anything.
    QFile::remove(shown);
    prompts.expectMessage(shown + QStringLiteral(" is not a valid file"), vbExclamation, applicationTitle());
    MSedit_Click(form);
    // Oass_Click on the removed picture reports that it was not found.
    prompts.expectMessage(QStringLiteral("File not found"), vbExclamation, applicationTitle());
    Oass_Click(form);
}

} // namespace
} // namespace tervolo
