#include "container/password_dialog.h"

#include "container/container_commands.h"
#include "core/help_window.h"
#include "core/shared_state.h"
#include "libs/codecs/kyv_codec.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "container/modal_driver.h"
#include "support/fixed_border.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace tervolo {
namespace {

using test::readFile;
using test::whenModal;
using test::writeFile;

class PasswordDialog : public test::ProgramFixture {
protected:
    // The main window showing a file, as its caption names it.
    Form1 &showing(const QString &file)
    {
        Form1 &form = startMainWindow();
        form.document().setCaption(file);
        return form;
    }
    ContainerCommands &commands(Form1 &form) { return *form.findChild<ContainerCommands *>(); }
    QString out()
    {
        QDir(folder.path()).mkpath(QStringLiteral("out"));
        return folder.filePath(QStringLiteral("out"));
    }
    QString kyvFile(const QString &name, const QByteArray &password)
    {
        writeFile(folder.filePath(name), kyv::create(photo, "bmp", password).container);
        return folder.filePath(name);
    }
    // Fails the test when a dialog of this mode opens, and closes it.
    static void neverShown(int mode)
    {
        whenModal<Form18>(
            [](Form18 &dialog) {
                ADD_FAILURE() << "unexpected password dialog in mode " << dialog.PassMode;
                dialog.CmdClose_Click();
            },
            [mode](const Form18 &dialog) { return dialog.PassMode == mode; });
    }
    // The next dialog in this mode gets `typed` and OK.
    static void answer(int mode, const QString &typed)
    {
        whenModal<Form18>(
            [typed](Form18 &dialog) {
                dialog.Text1().setText(typed);
                dialog.CmdOk_Click();
            },
            [mode](const Form18 &dialog) { return dialog.PassMode == mode; });
    }

    const QByteArray photo = test::pictureBytes("bmp", {64, 48}, Qt::magenta);
};

TEST_F(PasswordDialog, VerifyingRetriesAWrongPasswordAndCloseGivesUp)
{
    Form1 &form = startMainWindow();
    Form18 &dialog = *commands(form).loadPasswordDialog();
    dialog.PassMode = 1;
    dialog.FilePassword = QStringLiteral("tulip");
    dialog.show();
    EXPECT_EQ(dialog.Text1().maxLength(), 15);
    EXPECT_EQ(dialog.Text1().echoMode(), QLineEdit::Password);
    EXPECT_GT(dialog.Frame1().geometry().top(), dialog.height()) << "the destination lies below the design edge";

    dialog.Text1().setText(QStringLiteral("Tulip"));
    prompts.expectMessage(QStringLiteral("Password is not correct"), vbExclamation, QStringLiteral("Wrong Passward"));
    dialog.CmdOk_Click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(program->shared().CurPassword, QString());
    dialog.Text1().setText(QStringLiteral("tulip"));
    dialog.CmdOk_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));

    commands(form).loadPasswordDialog();
    dialog.FilePassword = QStringLiteral("rose");
    dialog.show();
    dialog.Text1().setText(QStringLiteral("rose"));
    dialog.CmdClose_Click();
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));
}

TEST_F(PasswordDialog, CreatingConfirmsTheMaskedPasswordInASecondCopy)
{
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    Form1 &form = showing(folder.filePath(QStringLiteral("photo.bmp")));
    const QString made = out() + QStringLiteral("/photo.kyv");
    whenModal<Form18>([&](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Make KYV file"));
        test::expectFixedBorder(dialog, false);
        EXPECT_GE(dialog.height(), dialog.Frame1().geometry().bottom()) << "enlarged to show the destination";
        dialog.Dir1().setPath(out());
        dialog.Text1().setText(QStringLiteral("tulip"));

        whenModal<Form18>(
            [&](Form18 &second) {
                EXPECT_EQ(second.Frame2().title(), QStringLiteral("Re-Enter Your Password"));
                EXPECT_EQ(second.pos(), dialog.pos() + QPoint(7, 7));
                second.Text1().setText(QStringLiteral("tulpi"));
                prompts.expectMessage(QStringLiteral("The password you type doesn't match with previous one.Try agian"),
                                      vbExclamation, QStringLiteral("Incorrect Password"));
                second.CmdOk_Click();
                EXPECT_TRUE(second.isVisible());
                second.CmdClose_Click();
            },
            [](const Form18 &d) { return d.PassMode == 3; });
        dialog.CmdOk_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFile::exists(made));

        answer(3, QStringLiteral("tulip"));
        prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                              QStringLiteral("KYV file created"));
        dialog.CmdOk_Click();
    });
    commands(form).MMKyve_Click();
    EXPECT_EQ(readFile(made), kyv::create(photo, "bmp", "tulip").container);
    EXPECT_EQ(program->shared().CurPassword, QString());
}

TEST_F(PasswordDialog, UnmaskedOrRefusedPasswordsAreNotConfirmed)
{
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    Form1 &form = showing(folder.filePath(QStringLiteral("photo.bmp")));
    const QString made = out() + QStringLiteral("/photo.kyv");
    neverShown(3);
    whenModal<Form18>([&](Form18 &dialog) {
        dialog.Dir1().setPath(out());
        dialog.Text1().setText(QStringLiteral("abcdü"));
        prompts.expectMessage(QStringLiteral("The character 'ü' at position 5 can not be kept in a KYV file "
                                             "password. Use another character."),
                              vbExclamation, QStringLiteral("Invalid character"));
        dialog.CmdOk_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFile::exists(made));

        dialog.Check2().setChecked(false);
        EXPECT_EQ(dialog.Text1().echoMode(), QLineEdit::Normal);
        dialog.Text1().setText(QStringLiteral("plain"));
        prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                              QStringLiteral("KYV file created"));
        dialog.CmdOk_Click();
    });
    commands(form).MMKyve_Click();
    EXPECT_EQ(readFile(made), kyv::create(photo, "bmp", "plain").container);
}

// Decoding asks for the password even when it was accepted before.
TEST_F(PasswordDialog, DecodingAlwaysAsksAndStaysOpenForAnotherFolder)
{
    Form1 &form = showing(kyvFile(QStringLiteral("photo.kyv"), "tulip"));
    program->shared().CurPassword = QStringLiteral("tulip");
    writeFile(out() + QStringLiteral("/photo.bmp"), "older");
    whenModal<Form18>([&](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create original file"));
        EXPECT_GE(dialog.height(), dialog.Frame1().geometry().bottom());
        dialog.Text1().setText(QStringLiteral("rose"));
        prompts.expectMessage(QStringLiteral("Password is not correct. Type valid password and try again."),
                              vbExclamation, QStringLiteral("Incorrect Password"));
        dialog.CmdOk_Click();

        dialog.Dir1().setPath(out());
        dialog.Text1().setText(QStringLiteral("tulip"));
        prompts.expectMessage(QStringLiteral("Do you want to overwrite '") + out() + QStringLiteral("/photo.bmp' ?"),
                              vbYesNo, QStringLiteral("File exists"), vbNo);
        dialog.CmdOk_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(readFile(out() + QStringLiteral("/photo.bmp")), "older");

        dialog.Dir1().setPath(folder.path());
        prompts.expectMessage(QStringLiteral("Conversion is successfully completed"), vbInformation,
                              QStringLiteral("Conversion completed"));
        dialog.CmdOk_Click();
    });
    commands(form).MKyvOriginal_Click();
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("photo.bmp"))), photo);
}

TEST_F(PasswordDialog, ADamagedContainerIsToldBeforeAnyDialog)
{
    const QString damaged = folder.filePath(QStringLiteral("damaged.kyv"));
    writeFile(damaged, readFile(test::dataPath(QStringLiteral("broken/kyv-password-below-zero.kyv"))));
    Form1 &form = showing(damaged);
    neverShown(2);
    neverShown(1);
    prompts.expectMessage(QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert."), vbInformation,
                          QStringLiteral("Error"));
    commands(form).MKyvOriginal_Click();
    prompts.expectMessage(
        QStringLiteral("This file is not a Tervolo (.kyv) file. You can change password only on KYV file."),
        vbInformation, QStringLiteral("Unable to convert"));
    commands(form).MPassChanger_Click();
    prompts.expectMessage(QStringLiteral("File not found"), vbCritical, QStringLiteral("Error"));
    form.document().setCaption(folder.filePath(QStringLiteral("gone.kyv")));
    commands(form).MKyvOriginal_Click();
}

TEST_F(PasswordDialog, ChangingThePasswordAsksTheNewOneTwiceOrLeavesAll)
{
    const QString file = kyvFile(QStringLiteral("photo.kyv"), "tulip");
    Form1 &form = showing(file);
    whenModal<Form18>([](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password (photo.kyv)"));
        EXPECT_EQ(dialog.Frame2().title(), QStringLiteral("Enter Your Password"));
        dialog.Text1().setText(QStringLiteral("tulip"));
        dialog.CmdOk_Click();
    });
    whenModal<Form18>(
        [](Form18 &dialog) {
            EXPECT_EQ(dialog.Frame2().title(), QStringLiteral("Enter your new password"));
            dialog.Text1().setText(QStringLiteral("rose"));
            dialog.CmdClose_Click();
        },
        [](const Form18 &dialog) { return dialog.PassMode == 4; });
    commands(form).MPassChanger_Click();
    EXPECT_EQ(readFile(file), kyv::create(photo, "bmp", "tulip").container);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));

    neverShown(1);
    whenModal<Form18>(
        [](Form18 &dialog) {
            dialog.Text1().setText(QStringLiteral("rose"));
            whenModal<Form18>(
                [](Form18 &second) {
                    EXPECT_EQ(second.Frame2().title(), QStringLiteral("Re-Enter Your New Password"));
                    second.Text1().setText(QStringLiteral("rose"));
                    second.CmdOk_Click();
                },
                [](const Form18 &d) { return d.PassMode == 3; });
            dialog.CmdOk_Click();
        },
        [](const Form18 &dialog) { return dialog.PassMode == 4; });
    prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                          QStringLiteral("Password changed"));
    commands(form).MPassChanger_Click();
    EXPECT_EQ(readFile(file), kyv::create(photo, "bmp", "rose").container);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("rose"));
}

// Keys typed into the password stay there; only F1 reaches the main window.
TEST_F(PasswordDialog, KeysInThePasswordStepNoPicture)
{
    const QString dir = folderOf({QStringLiteral("1.bmp"), QStringLiteral("2.bmp"), QStringLiteral("3.bmp")});
    Form1 &form = startMainWindow();
    form.document().setCurrentFolder(dir);
    form.File1().setPath(dir);
    form.File1().setListIndex(0);
    ASSERT_EQ(form.CurrentFile(), dir + QStringLiteral("1.bmp"));

    Form18 &dialog = *commands(form).loadPasswordDialog();
    dialog.PassMode = 1;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Pause})
        QTest::keyClick(&dialog.Text1(), key);
    EXPECT_EQ(dialog.Text1().text(), QStringLiteral(" "));
    EXPECT_EQ(form.CurrentFile(), dir + QStringLiteral("1.bmp"));
    EXPECT_EQ(form.File1().ListIndex(), 0);
    EXPECT_FALSE(form.slideShowRunning());

    QTest::keyClick(&dialog.Text1(), Qt::Key_F1);
    EXPECT_TRUE(sharedHelpWindow().isVisible());
    dialog.CmdClose_Click();
}

} // namespace
} // namespace tervolo
