#include "filetools/open_with_command.h"
#include "filetools/open_with_dialog.h"
#include "filetools/shell_commands.h"

#include "platform/shell/desktop_applications.h"
#include "platform/shell/desktop_entry.h"
#include "support/fixed_border.h"
#include "support/test_environment.h"
#include "viewer/main_window.h"

#include "classes_root.h"
#include "shell_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

class OpenWith : public test::ShownPicture {};

TEST_F(OpenWith, WrongInputIsRefusedAndTheDialogStays)
{
    const QString picture = folder.filePath(QStringLiteral("a.bmp"));
    test::writeFile(picture, "BM");
    const QString gone = folder.filePath(QStringLiteral("gone.bmp"));
    test::RecordingProgram recorder;
    struct Case {
        OpenWithMode mode;
        QString program;
        QString picture;
        QString message;
        int style;
        QString title;
    };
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
        EXPECT_FALSE(confirmOpenWith(c.mode, c.program, c.picture, nullptr)) << c.message.toStdString();
        EXPECT_EQ(prompts.pending(), 0u);
    }
    EXPECT_TRUE(confirmOpenWith(OpenWithMode::EditWith, recorder.path(), {}, nullptr));
}

TEST_F(OpenWith, ThePictureReachesTheProgramAsOneArgument)
{
    DesktopApplication listed;
    listed.exec = QStringLiteral("/bin/echo --new-window %f");
    const QString picture = QStringLiteral("/p/my picture.bmp");
    // The listed application's own command line while its program is in the
    // box; whatever the user typed instead gets the picture alone.
    EXPECT_EQ(openWithCommand(QStringLiteral("/bin/echo"), picture, &listed),
              QStringList({"/bin/echo", "--new-window", picture}));
    EXPECT_EQ(openWithCommand(QStringLiteral("/bin/cat"), picture, &listed), QStringList({"/bin/cat", picture}));

    test::RecordingProgram recorder;
    test::writeFile(folder.filePath(QStringLiteral("a b.bmp")), "BM");
    EXPECT_TRUE(
        confirmOpenWith(OpenWithMode::Open, recorder.path(), folder.filePath(QStringLiteral("a b.bmp")), nullptr));
    EXPECT_EQ(recorder.arguments(), QStringList({folder.filePath(QStringLiteral("a b.bmp"))}));
}

TEST_F(OpenWith, TheDialogListsTheApplicationsAndStartsThePickedOne)
{
    test::RecordingProgram recorder;
    test::installApplication(QStringLiteral("recorder.desktop"), QStringLiteral("Recorder"),
                             quoteExecArgument(recorder.path()) + QStringLiteral(" --view %f"),
                             test::dataPath(QStringLiteral("../../resources/artwork/app/tervolo-16.png")));
    test::installApplication(QStringLiteral("another.desktop"), QStringLiteral("Another"), QStringLiteral("/bin/true"));
    Form1 &form = showPicture();
    XdgApplications applications;

    QStringList names;
    bool iconsShown = false;
    test::whenModal<Form14>([&](Form14 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open with"));
        EXPECT_EQ(dialog.mode(), OpenWithMode::Open);
        QListWidget &list = *dialog.ListView1();
        for (int i = 0; i < list.count(); ++i)
            names.append(list.item(i)->text());
        iconsShown = !list.item(1)->icon().pixmap(16).isNull();
        list.setCurrentRow(1);
        dialog.ListView1_ItemClick(list.item(1));
        EXPECT_EQ(dialog.Text1()->text(), recorder.path());
        dialog.Command1()->click();
    });
    Oother_Click(form, applications);

    EXPECT_EQ(names, QStringList({"Another", "Recorder"}));
    EXPECT_TRUE(iconsShown);
    EXPECT_EQ(recorder.arguments(), QStringList({"--view", shown}));
}

TEST_F(OpenWith, TheDialogRefusesWhatCannotStartAndBrowseFillsTheBox)
{
    test::installApplication(QStringLiteral("none.desktop"), QStringLiteral("None"), QStringLiteral("/bin/true"));
    XdgApplications applications;
    Form14 dialog(applications, OpenWithMode::Open);
    dialog.setShownFile([this] { return shown; });
    dialog.load();
    showPicture();
    dialog.show();
    test::expectFixedBorder(dialog, true);

    prompts.expectMessage(QStringLiteral("Type the path of the program"), vbExclamation, QStringLiteral("Stop"));
    dialog.Command1()->click();
    dialog.Text1()->setText(QStringLiteral("/usr/bin/no such viewer"));
    prompts.expectMessage(QStringLiteral("Unable to start the application"), vbOKOnly,
                          QStringLiteral("Error opening application"));
    dialog.Command1()->click();
    EXPECT_TRUE(dialog.isVisible());

    prompts.expectOpenFile({false, {}, 1});
    dialog.Command3_Click();
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("/usr/bin/no such viewer"));
    ASSERT_FALSE(prompts.calls().empty());
    EXPECT_EQ(prompts.calls().back().file.title, QStringLiteral("Open with.."));
    EXPECT_EQ(prompts.calls().back().file.filter, QStringLiteral("Program(*.exe)|*.exe"));

    prompts.expectOpenFile({true, QStringLiteral("/bin/true"), 1});
    dialog.Command3_Click();
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("/bin/true"));
}

TEST_F(OpenWith, EditStartsTheRegisteredEditProgram)
{
    test::RecordingProgram recorder;
    Form1 &form = showPicture();
    // Nothing registered: nothing starts and nothing is said.
    MSedit_Click(form);

    test::setClassesDefault(QStringLiteral(".bmp"), QStringLiteral("Qorvel_BMP"));
    test::setClassesDefault(QStringLiteral("Qorvel_BMP\\shell\\Edit\\command"),
                            QLatin1Char('"') + recorder.path() + QStringLiteral("\" /edit \"%1\""));
    EXPECT_EQ(registeredEditCommand(QStringLiteral("BMP"), shown), QStringList({recorder.path(), "/edit", shown}));
    MSedit_Click(form);
    EXPECT_EQ(recorder.arguments(), QStringList({"/edit", shown}));

    QFile::remove(shown);
    prompts.expectMessage(shown + QStringLiteral(" is not a valid file"), vbExclamation, applicationTitle());
    MSedit_Click(form);
    prompts.expectMessage(QStringLiteral("File not found"), vbExclamation, applicationTitle());
    Oass_Click(form);
}

} // namespace
} // namespace tervolo
